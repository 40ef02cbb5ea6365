#include "world/object_names.h"

#include "values/gc_services.h"
#include "values/messages.h"
#include "values/runtime_error.h"
#include "values/string_hash.h"

#include <bit>
#include <cstring>
#include <memory>
#include <span>

namespace corvane {
namespace {

/// The chains at start-up. They double whenever the objects outnumber them, and a hash of the whole name chooses the
/// chain, so that a lookup compares one or two objects however many there are.
constexpr std::size_t first_chain_count = 1024;

/// What the status report counts for each entry.
constexpr int bytes_per_entry = sizeof(object) + sizeof(svalue);

/// The chains, with the figures of the status report.
struct object_name_table {
    /// One block; the number of chains is a power of two.
    std::span<ptr32<object>> chains;

    int entries = 0;

    // They wrap.
    std::uint32_t lookups = 0;
    std::uint32_t probes = 0;
    std::uint32_t external_lookups = 0;
    std::uint32_t external_hits = 0;
};
object_name_table object_names;

/// A name's chain among `count` of them.
std::size_t chain_index(std::string_view name, std::size_t count)
{
    return static_cast<std::size_t>(hash_whole_text(name) >> (64 - std::countr_zero(count)));
}

ptr32<object>& chain_of(std::string_view name)
{
    return object_names.chains[chain_index(name, object_names.chains.size())];
}

/// Empty when memory is short.
std::span<ptr32<object>> allocate_chains(std::size_t count)
{
    auto* const heads = static_cast<ptr32<object>*>(allocate_block(count * sizeof(ptr32<object>)));
    if (!heads)
        return {};
    std::uninitialized_value_construct_n(heads, count);
    return {heads, count};
}

/// An object of chain i goes to chain 2i or 2i + 1, in the same order as before. When memory is short the chains
/// stay as they are, only longer.
void double_chains()
{
    const std::span<ptr32<object>> doubled = allocate_chains(object_names.chains.size() * 2);
    if (doubled.empty())
        return;
    for (std::size_t index = 0; index < object_names.chains.size(); ++index) {
        ptr32<object>* ends[2] = {&doubled[2 * index], &doubled[2 * index + 1]};
        for (object* ob = object_names.chains[index]; ob;) {
            ptr32<object>*& end = ends[chain_index(ob->c_name(), doubled.size()) & 1];
            *end = ob;
            end = &ob->next_name_hash;
            ob = std::exchange(*end, nullptr);
        }
    }
    free_block(object_names.chains.data());
    object_names.chains = doubled;
}

bool has_name(const object& ob, std::string_view name)
{
    return block_text_length(ob.name, 0) == name.size() && std::memcmp(ob.name, name.data(), name.size()) == 0;
}

void put_first(ptr32<object>& chain, object& ob)
{
    ob.next_name_hash = std::exchange(chain, &ob);
}

} // namespace

std::string_view plain_object_name(std::string_view name)
{
    while (name.starts_with('/'))
        name.remove_prefix(1);
    if (name.ends_with(".c"))
        name.remove_suffix(2);
    return name;
}

bool is_clone_name(std::string_view name)
{
    const std::size_t mark = name.find_last_not_of("0123456789");
    return mark != std::string_view::npos && mark > 0 && mark + 1 < name.size() && name[mark] == '#';
}

void create_object_name_table()
{
    object_names.chains = allocate_chains(first_chain_count);
    if (object_names.chains.empty())
        raise_out_of_memory();
}

void enter_object_name(object& ob)
{
    put_first(chain_of(ob.c_name()), ob);
    if (++object_names.entries > std::ssize(object_names.chains))
        double_chains();
}

void remove_object_name(object& ob)
{
    const std::string_view name = ob.c_name();
    if (lookup_object_name(name) != &ob)
        fatal_error("Remove object \"%s\": found a different object!", ob.c_name());
    chain_of(name) = std::exchange(ob.next_name_hash, nullptr);
    --object_names.entries;
}

object* lookup_object_name(std::string_view name)
{
    ++object_names.lookups;
    ptr32<object>& chain = chain_of(name);
    for (ptr32<object>* link = &chain; *link; link = &(*link)->next_name_hash) {
        ++object_names.probes;
        object& candidate = **link;
        if (has_name(candidate, name)) {
            *link = candidate.next_name_hash;
            put_first(chain, candidate);
            return &candidate;
        }
    }
    return nullptr;
}

object* lookup_object_name_counted(std::string_view name)
{
    object* found = lookup_object_name(name);
    ++object_names.external_lookups;
    if (found)
        ++object_names.external_hits;
    return found;
}

int object_name_table_status(bool verbose)
{
    const auto table_bytes = static_cast<int>(object_names.chains.size_bytes());
    if (verbose) {
        add_message("\nObject name hash table status:\n");
        add_message("------------------------------\n");
        add_message("Average hash chain length\t           %.2f\n",
                    static_cast<double>(object_names.entries) / static_cast<double>(object_names.chains.size()));
        add_message("Searches/average search length       %u (%.2f)\n", object_names.lookups,
                    object_names.lookups == 0 ? 0.0 : static_cast<double>(object_names.probes) / object_names.lookups);
        add_message("External lookups succeeded (succeed) %u (%u)\n", object_names.external_lookups,
                    object_names.external_hits);
    }
    add_message("hash table overhead\t\t\t %8d\n", table_bytes);
    return table_bytes + bytes_per_entry * object_names.entries;
}

void gc_mark_object_name_table()
{
    gc_mark_block(object_names.chains.data());
}

void reset_object_names()
{
    object_names = {};
}

} // namespace corvane
