#include "values/mapping_gc.h"

#include "values/closure_record.h"
#include "values/gc_services.h"
#include "values/mapping_parts.h"
#include "values/object_record.h"
#include "values/sorted_part.h"

#include <algorithm>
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

void set_values_aside(std::span<svalue> values)
{
    for (svalue& value : values)
        set_aside(take_value(value));
}

/// Closes the gaps in place. Deleting in the ordinary way would take memory, of which there may be none.
void remove_dead_sorted_keys(mapping& entries)
{
    sorted_part& sorted = *entries.sorted_part;
    const std::size_t width = entries.num_values;
    int kept = 0;
    for (int index = 0; index < sorted.other_count; ++index) {
        const std::span values{sorted.values(sorted.string_count + index, width), width};
        if (const auto key = key_in_slot(sorted, sorted.string_count + index); key && is_dead_key(*key)) {
            set_aside(key_value(*key));
            set_values_aside(values);
        } else if (const int place = kept++; place != index) {
            sorted.other_keys()[place] = sorted.other_keys()[index];
            std::ranges::copy(values, sorted.values(sorted.string_count + place, width));
        }
    }
    if (kept == sorted.other_count)
        return;

    const svalue* const former_values = sorted.values(0, width);
    sorted.other_count = kept;
    std::copy(former_values, former_values + sorted.slot_count() * width, sorted.values(0, width));
    if (sorted.slot_count() == 0)
        free_block(std::exchange(entries.sorted_part, &empty_sorted_part));
}

void remove_dead_hashed_keys(mapping& entries)
{
    for_each_hash_entry(*entries.hash_part, [&](hash_entry& entry) {
        if (!is_dead_key(entry.key))
            return;
        set_values_aside({entry.values(), entry.values() + entries.num_values});
        set_aside(take_mapping_key(entries, key_value(entry.key)));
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
    mark_parts(entries);
    remove_dead_sorted_keys(entries);
    if (entries.hash_part)
        remove_dead_hashed_keys(entries);
    enter_mapping_in_accounts(entries);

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
