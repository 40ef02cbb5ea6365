// The part of a mapping that takes new keys: chains of entries, each a block of
// its own, so that growing the table moves no value. It also keeps the books on
// whatever else has happened to the mapping since its last compaction.
#pragma once

#include "values/mapping.h"
#include "values/mapping_key.h"

namespace corvane {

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

/// Takes one away from the lock, and with the last frees the entries that were removed meanwhile.
void unlock_hash_part(mapping& entries);

/// Releases the keys and values of the hash part, if there is one, and frees it. The mapping is no longer dirty.
void free_hash_part(mapping& entries);

} // namespace corvane
