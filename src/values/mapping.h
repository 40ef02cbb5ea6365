// A mapping keeps its keys in two parts: a compact sorted part, and a hash part
// for the keys added since the last compaction. Compaction happens only between
// two jobs, so the address of a key's values stays good for as long as the
// mapping lives and, for a key that may be deleted meanwhile, is locked.
//
// The sorted part is one block, searched by halving: the shared string keys in
// the order of their addresses, then the other keys in the mapping key order,
// then the values of all those slots. A deleted key keeps its place with a mark.
// The hash part is chains of entries, each its own block, so that growing the
// table moves no value; it counts the sorted keys deleted since the last
// compaction, and the guards that lock the mapping's values.
//
// Every mapping that has a hash part is "dirty" and waits in one list, oldest
// first, to be merged into a new sorted part. A stored key is no reference and,
// if a string, a shared one; two stored keys are one key exactly when all their
// bits are equal. mapping.cpp holds all of this; mapping_parts.h shows the
// records to the few that build or check them.
#pragma once

#include "values/svalue.h"
#include "values/wizlist_entry.h"

#include <deque>

namespace corvane {

struct hash_entry;
struct hash_part;
struct sorted_part;

struct mapping {
    std::int32_t ref;
    ptr32<corvane::hash_part> hash_part;
    ptr32<corvane::sorted_part> sorted_part;
    ptr32<wizlist_entry> owner;
    std::int32_t num_values; ///< values per key
};

static_assert(sizeof(mapping) == 20);

/// The accounts of all mappings, the list of the dirty ones, and the dead keys of a collection.
/// reset_values_state() gives it its first value again.
struct mapping_books {
    /// The mappings alive.
    std::int32_t count = 0;

    /// What all owners together are charged for mappings.
    std::int32_t bytes = 0;

    /// The dirty mappings, oldest first, linked through their hash parts.
    ptr32<mapping> oldest_dirty;
    ptr32<mapping> newest_dirty;
    int dirty_count = 0;

    /// The dead keys of this collection and their values. The collector may come back to them, so they must not move.
    std::deque<svalue> dead_entries;
};
inline mapping_books all_mappings;

/// The bytes that all owners together are charged for mappings.
std::int32_t sum_mapping_memory();

/// Charges the mapping to `owner` instead of its present owner.
void charge_mapping_to(mapping& entries, wizlist_entry& owner);

/// For the collector, which draws up the accounts anew from the mappings that it reaches.
void clear_mapping_totals();
void enter_mapping_in_accounts(const mapping& entries);

/// A new mapping with one reference and room for `size` keys of `width` values. Raises when memory is short.
[[nodiscard]] mapping& allocate_mapping(int size, int width);

/// Releases the keys and values of a mapping whose last reference has gone, and frees it.
void free_mapping(mapping& entries);

/// Frees the old sorted part, whose keys were released or handed on, and charges the owner the difference.
void replace_sorted_part(mapping& entries, sorted_part& replacement);

inline void release_mapping(mapping& entries)
{
    release_counted_value(mapping_value(entries));
}

/// The number of keys.
int mapping_size(const mapping& entries);

// A key may be a string of any kind, or a reference, which stands for the value it refers to. The caller keeps it.

/// The first value of `key`, or null when it is absent.
svalue* find_mapping_entry(mapping& entries, const svalue& key);

/// As find_mapping_entry, but an absent key is entered, as a copy, with zeros for its values.
svalue* insert_mapping_entry(mapping& entries, const svalue& key);

/// Gives `key` copies of `values`, of which there are as many as the mapping is wide.
void assign_mapping_entry(mapping& entries, const svalue& key, std::span<const svalue> values);

/// Removes `key` and its values, if it is there. Raises when memory is short.
void m_delete(mapping& entries, const svalue& key);

/// As m_delete, but hands the mapping's reference to the key to the caller; the number 0 when it was not there.
[[nodiscard]] svalue take_mapping_key(mapping& entries, const svalue& key);

/// A T_GUARD_MAPPING that keeps the mapping alive and its entries where they are, even deleted ones.
/// Raises when memory is short.
[[nodiscard]] svalue guard_mapping(mapping& entries);

/// Ends such a guard, and drops its reference.
void unlock_guard_mapping(mapping& entries);

/// A new mapping of the same keys and values, with one reference.
[[nodiscard]] mapping& copy_mapping(mapping& entries);

// The operators. None of them consumes an operand; a result has one reference.

[[nodiscard]] mapping& merge_mappings(mapping& left, mapping& right);
void merge_mapping_into(mapping& target, mapping& source);
[[nodiscard]] mapping& mapping_difference(mapping& entries, mapping& keys);
void delete_mapping_keys(mapping& target, mapping& keys);

/// Deletes the keys that are destructed objects; values that are become 0.
void remove_destructed_from_mapping(mapping& entries);

/// Charges the running job for a pass over all entries, if they are very many. A cursor does so by itself.
void pay_for_visiting(const mapping& entries);

/// Steps through the entries: the sorted string keys, the other sorted keys, then the hash part bucket by bucket.
/// Meanwhile no key may be added, and none deleted but the one at hand; mapping_snapshot has no such rule.
class mapping_cursor {
public:
    explicit mapping_cursor(mapping& entries);

    /// Moves to the next entry, at first to the first. False when there is none.
    bool advance();

    /// Holds no reference of its own. A string is a shared one.
    const svalue& key() const { return key_; }
    std::span<svalue> values() const { return {values_, static_cast<std::size_t>(entries_.num_values)}; }

private:
    mapping& entries_;
    int next_slot_ = 0;
    int next_bucket_ = 0;
    int hash_entries_left_;
    hash_entry* next_in_chain_ = nullptr;
    svalue key_{};
    svalue* values_ = nullptr;
};

/// Calls `visit(const svalue& key, std::span<svalue> values)` for every entry, under the rules of mapping_cursor.
template <typename Visitor>
void walk_mapping_entries(mapping& entries, Visitor visit)
{
    for (mapping_cursor cursor{entries}; cursor.advance();)
        visit(cursor.key(), cursor.values());
}

/// The entries of a mapping at one moment, for a walk that runs VXC code between its steps. The snapshot has its own
/// copies of the keys and guards the mapping, so whatever that code adds, deletes or frees, every entry stays usable.
class mapping_snapshot {
public:
    struct entry {
        svalue key;
        ptr32<svalue> first_value;
    };

    /// Raises when memory is short.
    explicit mapping_snapshot(mapping& entries);
    mapping_snapshot(const mapping_snapshot&) = delete;
    mapping_snapshot& operator=(const mapping_snapshot&) = delete;
    ~mapping_snapshot();

    int size() const { return size_; }
    entry* begin() const { return entries_.get(); }
    entry* end() const { return begin() + size_; }

    /// The slots in the mapping itself.
    std::span<svalue> values(const entry& of) const { return {of.first_value.get(), width_}; }

private:
    owned_block<entry> entries_;
    mapping& guarded_;
    std::size_t width_;
    int size_ = 0;
};

// Compaction merges hash parts into sorted parts, which are smaller. It moves values, so it runs only between two jobs,
// when nothing points at them.

/// Compacts the first `count` dirty mappings, and sets main_loop_jobs.extra_pending when more are left.
/// A mapping for whose new sorted part there is no room works on with its hash part, and waits at the end of the list
/// for a later pass.
void merge_dirty_hash_parts(int count);

/// The share of the list that one turn of the main loop takes on.
inline void merge_some_dirty_hash_parts()
{
    constexpr int least_backlog = 80;
    constexpr int turns_per_list = 32;
    merge_dirty_hash_parts((all_mappings.dirty_count + least_backlog) / turns_per_list);
}

/// Walks the list, and fails a check if its links or its length are not what they should be.
void check_dirty_mapping_list();

// What the garbage collector needs of mappings. The collector itself keeps a mapping's count and marks its header;
// these hooks see to all that lies behind.

/// Hands the keys and values to gc_clear_values.
void gc_clear_mapping(mapping& entries);

/// Marks the blocks of the two parts, and counts the keys and values. A key that is a destructed object, or a closure
/// bound to one, is deleted; what it held is counted all the same, and waits for gc_purge_dead_mapping_keys.
void gc_count_mapping(mapping& entries);

/// After the count phase and before the unmarked blocks are freed: releases what the dead keys held.
void gc_purge_dead_mapping_keys();

} // namespace corvane
