#include "values/mapping_gc.h"

#include "values/closure_record.h"
#include "values/gc_services.h"
#include "values/hash_part.h"
#include "values/object_record.h"
#include "values/sorted_part.h"

#include <deque>

namespace corvane {
namespace {

/// The dead keys of this collection and their values. The collector may come back to them, so they must not move.
std::deque<svalue> dead_entries;

/// Counting such a key would change it, and so take it out of its place in the order.
bool is_dead_key(const svalue& key)
{
    if (key.type != T_CLOSURE)
        return is_destructed_object(key);
    const object* const bound_to = closure_object(key);
    return bound_to && bound_to->destructed();
}

void set_aside(svalue value)
{
    gc_count_values({&dead_entries.emplace_back(value), 1});
}

void mark_parts(mapping& entries)
{
    if (entries.sorted_part->slot_count() > 0)
        gc_mark_block(entries.sorted_part);
    if (entries.hash_part) {
        gc_mark_block(entries.hash_part);
        for_each_hash_entry(*entries.hash_part, [](hash_entry& entry) { gc_mark_block(&entry); });
    }
}

void remove_dead_keys(mapping& entries)
{
    walk_mapping_entries(entries, [&](const svalue& key, std::span<svalue> values) {
        if (!is_dead_key(key))
            return;
        for (svalue& value : values)
            set_aside(take_value(value));
        set_aside(take_mapping_key(entries, key));
    });
}

/// Hands `visit` the keys that are no sorted strings and all the values, where they lie.
void visit_values(mapping& entries, void (*visit)(std::span<svalue>))
{
    sorted_part& sorted = *entries.sorted_part;
    for (int index = 0; index < sorted.other_count; ++index) {
        if (key_in_slot(sorted, sorted.string_count + index))
            visit({&sorted.other_keys()[index], 1});
    }
    visit(sorted.all_values(entries.num_values));

    if (entries.hash_part) {
        for_each_hash_entry(*entries.hash_part, [&](hash_entry& entry) {
            visit({&entry.key, entry.values() + entries.num_values});
        });
    }
}

} // namespace

void gc_clear_mapping(mapping& entries)
{
    visit_values(entries, gc_clear_values);
}

void gc_count_mapping(mapping& entries)
{
    enter_mapping_in_accounts(entries);

    // Deleting may make a hash part, which is born marked.
    mark_parts(entries);
    remove_dead_keys(entries);

    for (int slot = 0; slot < entries.sorted_part->string_count; ++slot) {
        if (const auto key = key_in_slot(*entries.sorted_part, slot))
            gc_count_string(key->as_shared());
    }
    visit_values(entries, gc_count_values);
}

void gc_purge_dead_mapping_keys()
{
    for (const svalue& value : dead_entries)
        release_value(value);
    dead_entries.clear();
}

} // namespace corvane
