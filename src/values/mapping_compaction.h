// Merging hash parts into sorted parts, which are smaller. Every mapping that has
// a hash part is "dirty" and waits in one list, oldest first. Compaction moves
// values, so it runs only between two jobs, when nothing points at them.
#pragma once

namespace corvane {

struct mapping;

inline int dirty_mapping_count = 0;

/// Compacts the first `count` dirty mappings, and sets extra_jobs_pending when more are left.
/// A mapping for whose new sorted part there is no room works on with its hash part, and waits at the end of the list
/// for a later pass.
void merge_dirty_hash_parts(int count);

/// The share of the list that one turn of the main loop takes on.
inline void merge_some_dirty_hash_parts()
{
    constexpr int least_backlog = 80;
    constexpr int turns_per_list = 32;
    merge_dirty_hash_parts((dirty_mapping_count + least_backlog) / turns_per_list);
}

/// For a mapping that has just got its hash part.
void append_dirty_mapping(mapping& entries);

/// Takes a mapping with a hash part off the list, if it is on it.
void unlink_dirty_mapping(mapping& entries);

/// Walks the list, and fails a check if its links or its length are not what they should be.
void check_dirty_mapping_list();

} // namespace corvane
