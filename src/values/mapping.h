// A mapping keeps its keys in two parts: a compact sorted part, and a hash part
// for the keys added since the last compaction. Compaction happens only between
// two jobs, so the address of a key's values stays good for as long as the
// mapping lives and, for a key that may be deleted meanwhile, is locked.
#pragma once

#include "values/svalue.h"
#include "values/wizlist_entry.h"

namespace corvane {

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

/// A new mapping with one reference and room for `size` keys of `width` values. Raises when memory is short.
[[nodiscard]] mapping& allocate_mapping(int size, int width);

/// Releases the keys and values of a mapping whose last reference has gone, and frees it.
void free_mapping(mapping& entries);

inline void release_mapping(mapping& entries)
{
    release_counted_value(mapping_value(entries));
}

/// The first value of `key`, or null when it is absent. The key is normalised in place.
svalue* find_mapping_entry(mapping& entries, svalue& key);

/// As find_mapping_entry, but an absent key is entered, as a copy, with zeros for its values.
svalue* insert_mapping_entry(mapping& entries, svalue& key);

/// A T_GUARD_MAPPING that keeps the mapping alive and its entries where they are, even deleted ones.
[[nodiscard]] svalue guard_mapping(mapping& entries);

/// Ends such a guard, and drops its reference.
void unlock_guard_mapping(mapping& entries);

// The operators. None of them consumes an operand; a result has one reference.

[[nodiscard]] mapping& merge_mappings(mapping& left, mapping& right);
void merge_mapping_into(mapping& target, mapping& source);
[[nodiscard]] mapping& mapping_difference(mapping& entries, mapping& keys);
void delete_mapping_keys(mapping& target, mapping& keys);

/// Deletes the keys that are destructed objects; values that are become 0.
void remove_destructed_from_mapping(mapping& entries);

} // namespace corvane
