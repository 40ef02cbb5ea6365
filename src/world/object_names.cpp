#include "world/object_names.h"

#include "values/gc_services.h"
#include "values/messages.h"
#include "values/runtime_error.h"
#include "values/string_hash.h"

#include <array>
#include <cstring>
#include <new>

namespace corvane {
namespace {

constexpr int chain_count = 1024;
constexpr int hashed_characters = 100;

/// What the status report counts for each entry.
constexpr int bytes_per_entry = sizeof(object) + sizeof(svalue);

using chain_heads = std::array<ptr32<object>, chain_count>;
chain_heads* object_name_table = nullptr;

int entries = 0;

// They wrap.
std::uint32_t lookups = 0;
std::uint32_t probes = 0;
std::uint32_t external_lookups = 0;
std::uint32_t external_hits = 0;

ptr32<object>& chain_of(std::string_view name)
{
    return (*object_name_table)[hash_string16(name, hashed_characters) % chain_count];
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
    object_name_table = new (allocate_block_or_raise(sizeof(chain_heads))) chain_heads{};
}

void enter_object_name(object& ob)
{
    put_first(chain_of(ob.c_name()), ob);
    ++entries;
}

void remove_object_name(object& ob)
{
    const std::string_view name = ob.c_name();
    if (lookup_object_name(name) != &ob)
        fatal_error("Remove object \"%s\": found a different object!", ob.c_name());
    chain_of(name) = std::exchange(ob.next_name_hash, nullptr);
    --entries;
}

object* lookup_object_name(std::string_view name)
{
    ++lookups;
    ptr32<object>& chain = chain_of(name);
    for (ptr32<object>* link = &chain; *link; link = &(*link)->next_name_hash) {
        ++probes;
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
    ++external_lookups;
    if (found)
        ++external_hits;
    return found;
}

int object_name_table_status(bool verbose)
{
    constexpr int table_bytes = sizeof(chain_heads);
    if (verbose) {
        add_message("\nObject name hash table status:\n");
        add_message("------------------------------\n");
        add_message("Average hash chain length\t           %.2f\n", static_cast<double>(entries) / chain_count);
        add_message("Searches/average search length       %u (%.2f)\n", lookups,
                    lookups == 0 ? 0.0 : static_cast<double>(probes) / lookups);
        add_message("External lookups succeeded (succeed) %u (%u)\n", external_lookups, external_hits);
    }
    add_message("hash table overhead\t\t\t %8d\n", table_bytes);
    return table_bytes + bytes_per_entry * entries;
}

void gc_mark_object_name_table()
{
    gc_mark_block(object_name_table);
}

} // namespace corvane
