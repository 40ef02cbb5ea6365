// The compact part of a mapping, searched by halving. It is one block: the head,
// the string keys in the order of their addresses, the other keys in the mapping
// key order, and then the values of all those slots in the same order.
//
// Only the garbage collector ever moves anything in it. A deleted key just gets a
// mark that leaves its place in the order alone; its slot is not used again, but
// its values still count.
#pragma once

#include "values/mapping_key.h"

#include <optional>
#include <vector>

namespace corvane {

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

/// The sorted part of every mapping that has no sorted keys.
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

} // namespace corvane
