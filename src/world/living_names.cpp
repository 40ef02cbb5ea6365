/*
 * Finds living objects by name through a hash table whose chains run through the objects
 * themselves. An object is in the chain of its living_name for as long as it has one, so setting,
 * removing and looking up all start from chain_of. A successful lookup moves the object to the
 * front of its chain, which keeps names in frequent use quick to find.
 */
#include "world/living_names.h"

#include "values/messages.h"
#include "values/runtime_error.h"
#include "values/string_hash.h"

#include <array>

namespace corvane {
namespace {

constexpr int chain_count = 128;
constexpr int hashed_characters = 100;

/// The chains of living objects, with the figures of the status report.
struct living_name_table {
    std::array<ptr32<object>, chain_count> chains{};

    int named_objects = 0;
    std::uint64_t lookups = 0;
    std::uint64_t probes = 0;
};
living_name_table living_names;

ptr32<object>& chain_of(std::string_view name)
{
    return living_names.chains[hash_string_modulo(name, hashed_characters, chain_count)];
}

void put_first(ptr32<object>& chain, object& ob)
{
    ob.next_living = chain;
    chain = &ob;
}

} // namespace

void set_living_name(object& ob, std::string_view name)
{
    // Shared before the old name is removed, so an error here leaves the object with the name it
    // had.
    const shared_string shared_name = share_string_or_raise(name);
    if (ob.living_name)
        remove_living_name(ob);
    ob.living_name = shared_name;
    put_first(chain_of(name), ob);
    ++living_names.named_objects;
}

void remove_living_name(object& ob)
{
    if (!ob.living_name)
        fatal_error("remove_living_name: no living name set.\n");
    ptr32<object>* link = &chain_of(ob.living_name.view());
    while (*link && *link != &ob)
        link = &(*link)->next_living;
    if (!*link)
        fatal_error("remove_living_name: Object named %s no in hash list.\n", ob.living_name.c_str());
    *link = std::exchange(ob.next_living, nullptr);
    // The name is released last, because it is needed to find the chain and for the error text.
    release_shared_string(std::exchange(ob.living_name, {}));
    --living_names.named_objects;
}

object* lookup_living(std::string_view name, living_kind kind)
{
    const object_flag required = kind == living_kind::player ? O_ONCE_INTERACTIVE : O_ENABLE_COMMANDS;
    ++living_names.lookups;
    ptr32<object>& chain = chain_of(name);
    for (ptr32<object>* link = &chain; *link; link = &(*link)->next_living) {
        ++living_names.probes;
        object& candidate = **link;
        // Several objects may bear the same name. The first in the chain with the required flag
        // wins, which is the one most recently named or found.
        if (candidate.has(required) && candidate.living_name.view() == name) {
            *link = candidate.next_living;
            put_first(chain, candidate);
            return &candidate;
        }
    }
    return nullptr;
}

void living_name_table_status()
{
    // Counts the objects examined per lookup: 30 probes in 20 lookups give 1.50. The test avoids
    // dividing by zero before the first lookup.
    const double average = living_names.lookups == 0
                               ? 0.0
                               : static_cast<double>(living_names.probes) / static_cast<double>(living_names.lookups);
    add_message("Hash table of living objects:\n-----------------------------\n"
                "%d living named objects, average search length:%5.2f\n",
                living_names.named_objects, average);
}

void reset_living_names()
{
    living_names = {};
}

} // namespace corvane
