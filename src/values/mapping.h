// A mapping keeps its keys in two parts: a compact sorted part, and a hash part
// for the keys added since the last compaction. Compaction happens only between
// two jobs, so the address of a key's values stays good for as long as the
// mapping lives and, for a key that may be deleted meanwhile, is locked.
#pragma once

#include "values/svalue.h"
#include "values/wizlist_entry.h"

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

/// The mappings alive.
inline std::int32_t mapping_count = 0;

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

} // namespace corvane
