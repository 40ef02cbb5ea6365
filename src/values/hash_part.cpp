/*
 * Keeps the hashed entries of a mapping in chains, each entry a block of its own with a key and
 * its values. The table is made when first needed and doubles when too full; entries are then
 * relinked, not copied, so pointers to their values stay good. While the part is locked, removed
 * entries are set aside, and the last unlock frees them.
 */
#include "values/mapping_parts.h"

#include "values/mapping_compaction.h"

#include <algorithm>

namespace corvane {
namespace {

/// The number of buckets decides the order in which a small mapping lists its numbers, so for them it is fixed at one
/// for every two. Strings lie in no order that a game could rely on, and get shorter chains.
bool is_too_full(const hash_part& part, svalue new_key)
{
    const auto entries = static_cast<std::uint32_t>(part.entries);
    const std::uint32_t buckets = part.mask + 1;
    // With 4 buckets, a new string doubles them once 5 entries are there, a new number only at 8.
    return new_key.type == T_STRING ? entries > buckets / 2 + 2 : entries >= 2 * buckets;
}

// Copies head into the new block, so a larger part inherits the entry count, the lock and the
// removed entries; only the mask is new.
hash_part& allocate_hash_part(hash_part head, std::uint32_t bucket_count)
{
    const std::size_t bytes = sizeof(hash_part) + bucket_count * sizeof(ptr32<hash_entry>);
    auto& part = *static_cast<hash_part*>(allocate_block_or_raise(bytes));
    head.mask = bucket_count - 1;
    part = head;
    std::fill_n(part.buckets().data(), bucket_count, nullptr);
    return part;
}

void push_front(ptr32<hash_entry>& chain, hash_entry& entry)
{
    entry.next = std::exchange(chain, &entry);
}

void double_buckets(mapping& entries)
{
    hash_part& old = *entries.hash_part;
    hash_part& larger = allocate_hash_part(old, 2 * (old.mask + 1));
    // push_front overwrites entry.next, so the walk has to read it before the visit.
    for_each_hash_entry(old, [&](hash_entry& entry) { push_front(larger.chain_of(entry.key), entry); });
    entries.hash_part = &larger;
    free_block(&old);
}

/// Releases the values, but not the key.
void free_entry(hash_entry& entry, int width)
{
    for (int column = 0; column < width; ++column)
        release_value(entry.values()[column]);
    free_block(&entry);
}

} // namespace

hash_part& ensure_hash_part(mapping& entries, std::uint32_t bucket_count)
{
    if (!entries.hash_part) {
        entries.hash_part = &allocate_hash_part({}, bucket_count);
        // Comes after the allocation: if that raises, the mapping has no part and has not been
        // appended.
        append_dirty_mapping(entries);
    }
    return *entries.hash_part;
}

// Does not look for the key, so the caller must know that it is not there yet.
svalue* add_hash_entry(mapping& entries, svalue key)
{
    if (is_too_full(ensure_hash_part(entries), key))
        double_buckets(entries);

    const std::size_t width = entries.num_values;
    auto& entry = *static_cast<hash_entry*>(allocate_block_or_raise(sizeof(hash_entry) + width * sizeof(svalue)));
    entry.key = stored_key(copy_value(key));
    std::fill_n(entry.values(), width, int_value(0));
    push_front(entries.hash_part->chain_of(key), entry);
    ++entries.hash_part->entries;
    return entry.values();
}

void remove_hash_entry(mapping& entries, ptr32<hash_entry>& link)
{
    hash_part& part = *entries.hash_part;
    hash_entry& entry = *std::exchange(link, link->next);
    --part.entries;
    if (part.lock > 0)
        push_front(part.removed_while_locked, entry);
    else
        free_entry(entry, entries.num_values);
}

void unlock_hash_part(mapping& entries)
{
    hash_part& part = *entries.hash_part;
    if (--part.lock > 0)
        return;
    while (part.removed_while_locked)
        free_entry(*std::exchange(part.removed_while_locked, part.removed_while_locked->next), entries.num_values);
}

void free_hash_part(mapping& entries)
{
    if (!entries.hash_part)
        return;
    unlink_dirty_mapping(entries);
    // The mapping lets go of the part first, so whatever releasing a value sets off finds no
    // half-freed table in it.
    hash_part& part = *std::exchange(entries.hash_part, nullptr);
    for_each_hash_entry(part, [&](hash_entry& entry) {
        release_value(entry.key);
        free_entry(entry, entries.num_values);
    });
    free_block(&part);
}

} // namespace corvane
