#include "values/mapping_compaction.h"

#include "values/check.h"
#include "values/main_loop_jobs.h"
#include "values/mapping_parts.h"
#include "values/reserves.h"
#include "values/scoped_value.h"
#include "values/sorted_part.h"

#include <algorithm>

namespace corvane {
namespace {

ptr32<mapping> oldest_dirty;
ptr32<mapping> newest_dirty;

std::vector<ranked_entry> all_entries_in_order(mapping& entries)
{
    auto ordered = live_sorted_entries(*entries.sorted_part, entries.num_values);
    const auto already_ordered = std::ssize(ordered);
    for_each_hash_entry(*entries.hash_part,
                        [&](hash_entry& entry) { ordered.emplace_back(entry.key, entry.values()); });
    std::sort(ordered.begin() + already_ordered, ordered.end());
    std::inplace_merge(ordered.begin(), ordered.begin() + already_ordered, ordered.end());
    return ordered;
}

/// Moves every key and value into a new sorted part. False when there is no room for one.
bool move_into_sorted_part(mapping& entries)
{
    const auto ordered = all_entries_in_order(entries);
    sorted_part* const part = allocate_sorted_part(ordered, entries.num_values);
    if (!part)
        return false;

    svalue* value = part->values(0, entries.num_values);
    for (const ranked_entry& entry : ordered)
        value = std::swap_ranges(entry.values, entry.values + entries.num_values, value);
    for_each_hash_entry(*entries.hash_part, [](hash_entry& entry) { entry.key = int_value(0); });
    replace_sorted_part(entries, *part);
    return true;
}

void link_at_tail(mapping& entries)
{
    entries.hash_part->previous_dirty = newest_dirty;
    (newest_dirty ? newest_dirty->hash_part->next_dirty : oldest_dirty) = &entries;
    newest_dirty = &entries;
    ++dirty_mapping_count;
}

/// False when the mapping must wait: there is no room for its new sorted part, or a walk holds it. It then goes to
/// the end of the list, so that a later pass tries again once the others have had their turn.
bool compact(mapping& entries)
{
    // What is left in a deleted slot goes now, and may be the last holder of the mapping itself.
    const owned_value held{copy_value(mapping_value(entries))};
    const hash_part& part = *entries.hash_part;
    const bool is_unchanged = part.entries == 0 && part.sorted_deletions == 0;
    if (part.lock == 0 && (is_unchanged || move_into_sorted_part(entries))) {
        free_hash_part(entries);
        return true;
    }
    unlink_dirty_mapping(entries);
    link_at_tail(entries);
    return false;
}

} // namespace

void merge_dirty_hash_parts(int count)
{
    // Saving memory is not worth the last reserves, and failing to is nobody's error.
    const scoped_value modest{allocation_privilege, memory_privilege::user};
    const scoped_value keep_flag{memory_exhausted, memory_exhausted};

    // Those that must wait are tried once a pass, and alone they ask for no further pass.
    int waiting = 0;
    for (; count > 0 && dirty_mapping_count > waiting; --count) {
        if (!compact(*oldest_dirty))
            ++waiting;
    }
    if (dirty_mapping_count > waiting)
        extra_jobs_pending = true;
}

void append_dirty_mapping(mapping& entries)
{
    link_at_tail(entries);
    extra_jobs_pending = true;
}

void unlink_dirty_mapping(mapping& entries)
{
    const ptr32<mapping> previous = std::exchange(entries.hash_part->previous_dirty, nullptr);
    if (!previous && oldest_dirty.get() != &entries)
        return;
    const ptr32<mapping> next = std::exchange(entries.hash_part->next_dirty, nullptr);
    (previous ? previous->hash_part->next_dirty : oldest_dirty) = next;
    (next ? next->hash_part->previous_dirty : newest_dirty) = previous;
    --dirty_mapping_count;
}

void check_dirty_mapping_list()
{
    int length = 0;
    const mapping* previous = nullptr;
    for (const mapping* entries = oldest_dirty; entries && length <= dirty_mapping_count; ++length) {
        CHECK(entries->hash_part && entries->hash_part->previous_dirty.get() == previous);
        previous = std::exchange(entries, entries->hash_part->next_dirty);
    }
    CHECK(length == dirty_mapping_count && newest_dirty.get() == previous);
}

} // namespace corvane
