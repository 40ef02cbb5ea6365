// The inside of a mapping, for mapping.cpp and for the few that must see its
// parts: the operators, which build parts directly, and the heap validator.
// mapping.h stays the face that everyone else includes, without these records.
//
// A key as a mapping stores it. Two stored keys are the same key exactly when
// all their bits are equal: a string is a shared one, and a value whose subtype
// means nothing has the low bits of its payload there.
//
// The part of a mapping that takes new keys: chains of entries, each a block of
// its own, so that growing the table moves no value. It also keeps the books on
// whatever else has happened to the mapping since its last compaction.
//
// The compact part of a mapping, searched by halving. It is one block: the head,
// the string keys in the order of their addresses, the other keys in the mapping
// key order, and then the values of all those slots in the same order.
//
// Only the garbage collector ever moves anything in it. A deleted key just gets a
// mark that leaves its place in the order alone; its slot is not used again, but
// its values still count.
#pragma once

#include "values/mapping.h"
#include "values/svalue.h"

#include <bit>
#include <optional>
#include <vector>

namespace corvane {

// Keys as they are stored.

constexpr bool has_own_subtype(value_type type)
{
    return type == T_STRING || type == T_FLOAT || type == T_CLOSURE || type == T_SYMBOL || type == T_QUOTED_ARRAY;
}

/// `value` is no reference and, if it is a string, a shared one.
constexpr svalue stored_key(svalue value)
{
    if (!has_own_subtype(value.type))
        value.subtype = static_cast<std::int16_t>(static_cast<std::uint32_t>(value.payload) * 2);
    return value;
}

/// The ordinary value that a stored key stands for.
constexpr svalue key_value(svalue key)
{
    if (!has_own_subtype(key.type))
        key.subtype = 0;
    return key;
}

constexpr bool same_key(svalue left, svalue right)
{
    return std::bit_cast<std::uint64_t>(left) == std::bit_cast<std::uint64_t>(right);
}

/// Where a key that is no string stands in the mapping key order: by its payload without the lowest bit, then its
/// subtype, then its tag. That bit decides last, for it is all that sets some floats apart.
constexpr std::int64_t key_rank(svalue key)
{
    constexpr std::int64_t subtypes = 0x10000;
    constexpr std::int64_t tags = 0x100;
    return (((key.payload >> 1) * subtypes + key.subtype) * tags + key.type) * 2 + (key.payload & 1);
}

/// The bucket of `key` in a table of `mask` + 1 buckets.
constexpr std::uint32_t key_bucket(svalue key, std::uint32_t mask)
{
    const std::uint32_t first_word = key.type | static_cast<std::uint32_t>(key.subtype) << 16;
    std::uint32_t hash = first_word ^ static_cast<std::uint32_t>(key.payload);

    // A game can see the order of the numbers in a mapping whose keys fit an array, so that is fixed: fold the bytes.
    constexpr std::uint32_t largest_folded_mask = 0x7ff;
    if (mask <= largest_folded_mask && (key.type == T_INT || key.type == T_FLOAT)) {
        hash ^= hash >> 16;
        return (hash ^ hash >> 8) & mask;
    }

    // Folding would crowd evenly spaced keys, as addresses are, into a few buckets. The golden ratio spreads them.
    constexpr std::uint32_t golden_ratio = 0x9e3779b9;
    hash = (first_word + static_cast<std::uint32_t>(key.payload)) * golden_ratio;
    return static_cast<std::uint32_t>(std::uint64_t{hash} * (mask + 1) >> 32);
}

// The sorted part.

struct sorted_part {
    std::int32_t string_count;
    std::int32_t other_count;

    int slot_count() const { return string_count + other_count; }

    /// The offsets of shared strings.
    std::int32_t* string_keys() { return reinterpret_cast<std::int32_t*>(this + 1); }
    svalue* other_keys() { return reinterpret_cast<svalue*>(string_keys() + string_count); }

    svalue* values(int slot, std::size_t width) { return other_keys() + other_count + slot * width; }
    std::span<svalue> all_values(std::size_t width) { return {values(0, width), slot_count() * width}; }

    /// The size of the block behind the head.
    std::size_t content_bytes(std::size_t width) const
    {
        return string_count * sizeof(std::int32_t) + (other_count + slot_count() * width) * sizeof(svalue);
    }
};

static_assert(sizeof(sorted_part) == 8);

/// The sorted part of every mapping that has no sorted keys. It never changes, but the heap points at it:
/// reset_values_state() gives it its contents again, where it is.
inline sorted_part empty_sorted_part{};

/// The slot of a stored key, unless it is absent or deleted.
std::optional<int> find_sorted_slot(sorted_part& part, svalue key);

/// The stored key of a slot, unless it is deleted. Adds no reference.
std::optional<svalue> key_in_slot(sorted_part& part, int slot);

/// The reference of the key passes to the caller.
void mark_slot_deleted(sorted_part& part, int slot);

/// An entry on its way into a new sorted part. It holds no references.
struct ranked_entry {
    ranked_entry(svalue stored, svalue* first_value);

    bool operator<(const ranked_entry& other) const { return rank < other.rank; }

    std::int64_t rank; ///< ascends with the slots
    svalue key;
    svalue* values;
};

/// The entries that are not deleted, in order.
std::vector<ranked_entry> live_sorted_entries(sorted_part& part, std::size_t width);

/// A new part with the keys of the ordered `entries`, for which it adds no references, and with zeros for values.
/// Null when memory is short.
[[nodiscard]] sorted_part* allocate_sorted_part(std::span<const ranked_entry> entries, std::size_t width);

/// Releases the keys that are not deleted.
void release_sorted_keys(sorted_part& part);

/// Releases the values and frees the block. The keys were released or handed on before.
void free_sorted_part(sorted_part& part, std::size_t width);

// The hash part.

/// The values follow.
struct hash_entry {
    ptr32<hash_entry> next;
    svalue key;

    svalue* values() { return &key + 1; }
};

/// The buckets follow.
struct hash_part {
    std::uint32_t mask = 0; ///< the number of buckets, a power of two, less one
    std::int32_t entries = 0;
    std::int32_t sorted_deletions = 0;
    std::int32_t lock = 0;                  ///< how many guards point at values of the mapping
    ptr32<hash_entry> removed_while_locked; ///< entries without keys, whose values last until the lock is 0
    ptr32<mapping> next_dirty;
    ptr32<mapping> previous_dirty;

    std::span<ptr32<hash_entry>> buckets() { return {reinterpret_cast<ptr32<hash_entry>*>(this + 1), mask + 1}; }
    ptr32<hash_entry>& chain_of(svalue key) { return buckets()[key_bucket(key, mask)]; }
};

static_assert(sizeof(hash_entry) == 12 && sizeof(hash_part) == 28);

/// The link that leads to the entry of a stored key; it is null when the key is absent.
inline ptr32<hash_entry>& link_to_key(hash_part& part, svalue key)
{
    ptr32<hash_entry>* link = &part.chain_of(key);
    while (*link && !same_key((*link)->key, key))
        link = &(*link)->next;
    return *link;
}

/// Calls `visit(hash_entry&)` bucket by bucket. The visitor may free the entry, or link it elsewhere.
template <typename Visitor>
void for_each_hash_entry(hash_part& part, Visitor visit)
{
    for (hash_entry* entry : part.buckets()) {
        while (entry)
            visit(*std::exchange(entry, entry->next));
    }
}

/// The hash part of `entries`. A mapping without one gets one of `bucket_count` buckets, and becomes dirty.
/// Raises when memory is short.
hash_part& ensure_hash_part(mapping& entries, std::uint32_t bucket_count = 1);

/// Enters a stored key that the mapping does not have, with a reference of its own. Returns its values, all 0.
/// Raises when memory is short.
svalue* add_hash_entry(mapping& entries, svalue key);

/// Removes the entry that `link` leads to. The reference of its key passes to the caller.
void remove_hash_entry(mapping& entries, ptr32<hash_entry>& link);

/// For a mapping that has just got its hash part.
void append_dirty_mapping(mapping& entries);

/// Takes a mapping with a hash part off the list, if it is on it.
void unlink_dirty_mapping(mapping& entries);

/// Takes one away from the lock, and with the last frees the entries that were removed meanwhile.
void unlock_hash_part(mapping& entries);

/// Releases the keys and values of the hash part, if there is one, and frees it. The mapping is no longer dirty.
void free_hash_part(mapping& entries);

} // namespace corvane
