/*
 * Builds, searches and releases the sorted block of a mapping's keys and values. Slots number the
 * string keys first and the other keys after them, and both groups are searched by the same
 * halving loop. Deletion marks a key in place without changing the counts, so the slots and values
 * behind it keep their positions. To rebuild a part, the live entries are collected from the old
 * one, passed in order to the allocation, and their values moved over before the old block is
 * freed.
 */
#include "values/sorted_part.h"

#include <algorithm>
#include <limits>

namespace corvane {
namespace {

/// No shared string lies at an odd address.
constexpr std::int32_t deleted_string_bit = 1;

/// No tag has this bit.
constexpr int deleted_tag_bit = 0x10;

static_assert(T_QUOTED_ARRAY < deleted_tag_bit);

// Gives a deleted key the rank it had while live, so that the keys stay in order for the search.
std::int64_t rank_ignoring_deletion(svalue key)
{
    key.type = static_cast<value_type>(key.type & ~deleted_tag_bit);
    return key_rank(key);
}

/// The last of `count` (1 or more) ordered keys that is not beyond the wanted one, or else the first.
/// The loop has no branch that depends on a key, so that nothing is mispredicted.
template <typename Key, typename Test>
const Key* last_not_beyond(const Key* first, int count, Test is_not_beyond)
{
    // The number of rounds depends on `count` alone. For the keys 10, 20, 30, 40, 50 and a wanted
    // 35, first[2] is 30, so the search moves there with 3 left; 40 is then refused twice and 30
    // is the result. After a refusal, count - half may keep one key too many, which is harmless
    // because that key is refused again.
    while (count > 1) {
        const int half = count / 2;
        first += is_not_beyond(first[half]) ? half : 0;
        count -= half;
    }
    return first;
}

std::optional<int> find_string_slot(sorted_part& part, std::int32_t address)
{
    if (part.string_count == 0)
        return std::nullopt;
    // Setting the lowest bit of an even address does not carry it past its neighbour: 0x1000
    // becomes 0x1001, still below 0x1002. The order therefore holds, and a deleted key cannot
    // equal the wanted address.
    const std::int32_t* const found =
        last_not_beyond(part.string_keys(), part.string_count, [=](std::int32_t key) { return key <= address; });
    return *found == address ? std::optional<int>{found - part.string_keys()} : std::nullopt;
}

std::optional<int> find_other_slot(sorted_part& part, svalue wanted)
{
    if (part.other_count == 0)
        return std::nullopt;
    const std::int64_t rank = key_rank(wanted);
    const svalue* const found = last_not_beyond(part.other_keys(), part.other_count,
                                                [=](svalue key) { return rank_ignoring_deletion(key) <= rank; });
    // The search may land on a neighbour, or on the wanted key with its deletion mark, so the key
    // itself still has to be compared.
    if (!same_key(*found, wanted))
        return std::nullopt;
    return part.string_count + static_cast<int>(found - part.other_keys());
}

} // namespace

std::optional<int> find_sorted_slot(sorted_part& part, svalue key)
{
    // Strings are matched by address, so the key must be a shared string for equal texts to meet.
    return key.type == T_STRING ? find_string_slot(part, key.payload) : find_other_slot(part, key);
}

std::optional<svalue> key_in_slot(sorted_part& part, int slot)
{
    if (slot < part.string_count) {
        const std::int32_t address = part.string_keys()[slot];
        if ((address & deleted_string_bit) != 0)
            return std::nullopt;
        return shared_string_value(shared_string::from_offset(address));
    }
    // With 3 string keys, slot 4 is the second of the other keys.
    const svalue key = part.other_keys()[slot - part.string_count];
    return (key.type & deleted_tag_bit) != 0 ? std::nullopt : std::optional{key};
}

// Read the key with key_in_slot() first: afterwards that gives nothing, and the reference could no
// longer be released.
void mark_slot_deleted(sorted_part& part, int slot)
{
    if (slot < part.string_count) {
        part.string_keys()[slot] |= deleted_string_bit;
    } else {
        value_type& tag = part.other_keys()[slot - part.string_count].type;
        tag = static_cast<value_type>(tag | deleted_tag_bit);
    }
}

ranked_entry::ranked_entry(svalue stored, svalue* first_value)
    : rank{stored.type == T_STRING ? std::numeric_limits<std::int64_t>::min() + stored.payload : key_rank(stored)},
      key{stored}, values{first_value}
{
}

// The entries point at values inside `part`, so it must outlive their use.
std::vector<ranked_entry> live_sorted_entries(sorted_part& part, std::size_t width)
{
    std::vector<ranked_entry> entries;
    entries.reserve(part.slot_count());
    for (int slot = 0; slot < part.slot_count(); ++slot) {
        if (const auto key = key_in_slot(part, slot))
            entries.emplace_back(*key, part.values(slot, width));
    }
    return entries;
}

sorted_part* allocate_sorted_part(std::span<const ranked_entry> entries, std::size_t width)
{
    if (entries.empty())
        return &empty_sorted_part;

    // A halving search, which relies on all string keys standing first. The rank of ranked_entry
    // sees to that by starting strings from the lowest 64-bit value.
    const auto others = std::partition_point(entries.begin(), entries.end(),
                                             [](const ranked_entry& entry) { return entry.key.type == T_STRING; });
    const sorted_part head{static_cast<std::int32_t>(others - entries.begin()),
                           static_cast<std::int32_t>(entries.end() - others)};
    // For 3 strings, 2 other keys and a width of 1, this asks for the head, 3 offsets and 2 + 5
    // svalues.
    auto* const part = static_cast<sorted_part*>(allocate_block(sizeof(head) + head.content_bytes(width)));
    if (!part)
        return nullptr;

    *part = head;
    // The head has to be stored by now, because other_keys() and values() find their places from
    // its counts.
    std::transform(entries.begin(), others, part->string_keys(), [](const auto& entry) { return entry.key.payload; });
    std::transform(others, entries.end(), part->other_keys(), [](const auto& entry) { return entry.key; });
    std::fill_n(part->values(0, width), entries.size() * width, int_value(0));
    return part;
}

void release_sorted_keys(sorted_part& part)
{
    for (int slot = 0; slot < part.slot_count(); ++slot) {
        if (const auto key = key_in_slot(part, slot))
            release_value(*key);
    }
}

void free_sorted_part(sorted_part& part, std::size_t width)
{
    // The empty part is a static object shared by mappings, not a heap block, so it must not reach
    // free_block().
    if (&part == &empty_sorted_part)
        return;
    // Covers deleted slots as well, whose values are still held here.
    release_values(part.all_values(width));
    free_block(&part);
}

} // namespace corvane
