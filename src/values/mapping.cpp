/*
 * Stores a mapping in two parts: a compact sorted one, searched by halving, and a hash part that
 * takes new keys and counts deletions from the sorted one. Lookups try the sorted part first, then
 * the hash part. A mapping is on the dirty list as long as it has a hash part, and
 * merge_dirty_hash_parts() folds the oldest of these back into a new sorted part. A lock, counted
 * in the hash part, holds off that merge and the freeing of removed entries, so that walks can
 * keep pointers to values. The collector's functions at the end drop dead keys in place and
 * recount what remains.
 */
#include "values/mapping.h"

#include "values/bulk_work.h"
#include "values/check.h"
#include "values/closure_record.h"
#include "values/gc_services.h"
#include "values/main_loop_jobs.h"
#include "values/mapping_parts.h"
#include "values/object_record.h"
#include "values/reserves.h"
#include "values/scoped_value.h"
#include "values/wrapping.h"

#include <algorithm>
#include <limits>

namespace corvane {

// The sorted part: search by halving, deletion marks, and building a new part from ordered entries.

namespace {

/// No shared string lies at an odd address.
constexpr std::int32_t deleted_string_bit = 1;

/// No tag has this bit.
constexpr int deleted_tag_bit = 0x10;

static_assert(T_QUOTED_ARRAY < deleted_tag_bit);

// A key marked as deleted keeps its place in the order, so a search must rank it by the tag it had
// before. With the mark left in, the halving could turn the wrong way at such a key.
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
    // The answer stays within the `count` keys from `first`. For 10 20 30 40 50 and a wanted 35:
    // half is 2 and 30 is not beyond, so first moves to 30 and count becomes 3; then 40 is beyond
    // twice, count goes to 2 and to 1, and 30 is left. The caller must still compare, as the
    // result may be a smaller key or, when all are beyond, a larger one.
    while (count > 1) {
        const int half = count / 2;
        first += is_not_beyond(first[half]) ? half : 0;
        count -= half;
    }
    return first;
}

// Deleted strings need no special care here. A string at 100 becomes 101 when deleted, which still
// sorts below the next possible address, 102, and equals no address that is looked for.
std::optional<int> find_string_slot(sorted_part& part, std::int32_t address)
{
    if (part.string_count == 0)
        return std::nullopt;
    const std::int32_t* const found =
        last_not_beyond(part.string_keys(), part.string_count, [=](std::int32_t key) { return key <= address; });
    return *found == address ? std::optional<int>{found - part.string_keys()} : std::nullopt;
}

// The rank leads to one candidate, the last key not beyond it, and same_key() decides with the
// candidate's deletion mark still on. Keys of one sorted part must therefore differ in rank, or
// the earlier of two could not be found.
std::optional<int> find_other_slot(sorted_part& part, svalue wanted)
{
    if (part.other_count == 0)
        return std::nullopt;
    const std::int64_t rank = key_rank(wanted);
    const svalue* const found = last_not_beyond(part.other_keys(), part.other_count,
                                                [=](svalue key) { return rank_ignoring_deletion(key) <= rank; });
    if (!same_key(*found, wanted))
        return std::nullopt;
    return part.string_count + static_cast<int>(found - part.other_keys());
}

} // namespace

// Slots number the strings first and the other keys after them: with 3 strings and 2 others, the
// second other key is slot 4. The key must be in its stored form, since strings are compared by
// address alone.
std::optional<int> find_sorted_slot(sorted_part& part, svalue key)
{
    return key.type == T_STRING ? find_string_slot(part, key.payload) : find_other_slot(part, key);
}

// None for a deleted slot. The key is lent, not copied: whoever keeps it beyond the life of the
// slot has to take a reference.
std::optional<svalue> key_in_slot(sorted_part& part, int slot)
{
    if (slot < part.string_count) {
        const std::int32_t address = part.string_keys()[slot];
        if ((address & deleted_string_bit) != 0)
            return std::nullopt;
        return shared_string_value(shared_string::from_offset(address));
    }
    const svalue key = part.other_keys()[slot - part.string_count];
    return (key.type & deleted_tag_bit) != 0 ? std::nullopt : std::optional{key};
}

// Neither releases the key nor touches its values. From here on key_in_slot() hides the key, so
// its reference passes to the caller, who must release it or hand it on.
void mark_slot_deleted(sorted_part& part, int slot)
{
    if (slot < part.string_count) {
        part.string_keys()[slot] |= deleted_string_bit;
    } else {
        value_type& tag = part.other_keys()[slot - part.string_count].type;
        tag = static_cast<value_type>(tag | deleted_tag_bit);
    }
}

// Strings rank from the lowest number upward by address, so that they come before the other keys
// and in the order in which find_string_slot() searches them. A string with payload 16 ranks at
// the minimum plus 16.
ranked_entry::ranked_entry(svalue stored, svalue* first_value)
    : rank{stored.type == T_STRING ? std::numeric_limits<std::int64_t>::min() + stored.payload : key_rank(stored)},
      key{stored}, values{first_value}
{
}

// The result is in order without sorting, because slots are. Its entries point at the values where
// they lie, so `part` must outlive them.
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

// Expects ordered entries with the strings in front. Keys are copied without a new reference, so
// the caller must make their old places give them up. Returns the shared empty part for no
// entries, and null when memory is short.
sorted_part* allocate_sorted_part(std::span<const ranked_entry> entries, std::size_t width)
{
    if (entries.empty())
        return &empty_sorted_part;

    const auto others = std::partition_point(entries.begin(), entries.end(),
                                             [](const ranked_entry& entry) { return entry.key.type == T_STRING; });
    const sorted_part head{static_cast<std::int32_t>(others - entries.begin()),
                           static_cast<std::int32_t>(entries.end() - others)};
    auto* const part = static_cast<sorted_part*>(allocate_block(sizeof(head) + head.content_bytes(width)));
    if (!part)
        return nullptr;

    *part = head;
    std::transform(entries.begin(), others, part->string_keys(), [](const auto& entry) { return entry.key.payload; });
    std::transform(others, entries.end(), part->other_keys(), [](const auto& entry) { return entry.key; });
    // The values start as 0 so that the caller can swap the real ones in and leave zeros behind in
    // the old places.
    std::fill_n(part->values(0, width), entries.size() * width, int_value(0));
    return part;
}

// Kept apart from free_sorted_part() because a merge carries the keys over into the new part,
// where they must stay alive. Deleted slots are passed over, as their references went to whoever
// deleted them.
void release_sorted_keys(sorted_part& part)
{
    for (int slot = 0; slot < part.slot_count(); ++slot) {
        if (const auto key = key_in_slot(part, slot))
            release_value(*key);
    }
}

// Releases the values but not the keys. The empty part is shared by the mappings without sorted
// entries and is no block of the heap, so it must not reach free_block().
void free_sorted_part(sorted_part& part, std::size_t width)
{
    if (&part == &empty_sorted_part)
        return;
    release_values(part.all_values(width));
    free_block(&part);
}

// The hash part: its chains, and doubling its buckets as it fills.

namespace {

/// The number of buckets decides the order in which a small mapping lists its numbers, so for them it is fixed at one
/// for every two. Strings lie in no order that a game could rely on, and get shorter chains.
bool is_too_full(const hash_part& part, svalue new_key)
{
    const auto entries = static_cast<std::uint32_t>(part.entries);
    const std::uint32_t buckets = part.mask + 1;
    // `entries` does not yet include the new key. With 8 buckets a string makes them double once
    // there are 7 entries (more than 8 / 2 + 2), any other key once there are 16.
    return new_key.type == T_STRING ? entries > buckets / 2 + 2 : entries >= 2 * buckets;
}

// The rest of `head` is carried over, so a larger part inherits the counts, the lock, the entries
// removed under it and the place in the dirty list. The bucket count must be a power of two for
// the mask to work: 8 buckets give 7, binary 111.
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

// Allocates before it changes anything, so a failure leaves the mapping as it was. Entries are
// linked anew, not copied, and pointers to their values stay good. The neighbours in the dirty
// list point at the mapping, not at its hash part, and need no update.
void double_buckets(mapping& entries)
{
    hash_part& old = *entries.hash_part;
    hash_part& larger = allocate_hash_part(old, 2 * (old.mask + 1));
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

// Having a hash part and being on the dirty list go together, and this is where both begin. The
// part must be in place before the mapping is appended, because the list's links lie in it.
// `bucket_count` has no effect on a part that exists.
hash_part& ensure_hash_part(mapping& entries, std::uint32_t bucket_count)
{
    if (!entries.hash_part) {
        entries.hash_part = &allocate_hash_part({}, bucket_count);
        append_dirty_mapping(entries);
    }
    return *entries.hash_part;
}

// The key must be in its stored form and absent from both parts, which is not checked here.
// Returns the new values, all 0.
svalue* add_hash_entry(mapping& entries, svalue key)
{
    if (is_too_full(ensure_hash_part(entries), key))
        double_buckets(entries);

    const std::size_t width = entries.num_values;
    auto& entry = *static_cast<hash_entry*>(allocate_block_or_raise(sizeof(hash_entry) + width * sizeof(svalue)));
    // The key's own reference is taken after the last allocation that can raise an error, so a
    // failure leaves none behind.
    entry.key = stored_key(copy_value(key));
    std::fill_n(entry.values(), width, int_value(0));
    // The chain is looked up now and not before, since doubling may have replaced the hash part.
    push_front(entries.hash_part->chain_of(key), entry);
    ++entries.hash_part->entries;
    return entry.values();
}

// `link` is the pointer that leads to the entry, be it a bucket or the `next` of the entry before,
// so no search for a predecessor is needed. The key's reference is left to the caller.
void remove_hash_entry(mapping& entries, ptr32<hash_entry>& link)
{
    hash_part& part = *entries.hash_part;
    hash_entry& entry = *std::exchange(link, link->next);
    --part.entries;
    // A walk may still hold a pointer to these values. The entry leaves the count and its chain at
    // once, but its memory stays until unlock_hash_part() drops the last lock.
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
    // Each entry is taken off the list before it is freed, as its `next` goes with it.
    while (part.removed_while_locked)
        free_entry(*std::exchange(part.removed_while_locked, part.removed_while_locked->next), entries.num_values);
}

// Entries removed under a lock are not visited, so no lock may be left: compact() checks for that,
// and unlock_guard_mapping() unlocks before it gives up its reference.
void free_hash_part(mapping& entries)
{
    if (!entries.hash_part)
        return;
    // The links lie in the hash part, so the mapping must leave the list while it still has one.
    // The pointer is then cleared before anything is released, so that nothing reached by a
    // release finds a part that is half gone.
    unlink_dirty_mapping(entries);
    hash_part& part = *std::exchange(entries.hash_part, nullptr);
    for_each_hash_entry(part, [&](hash_entry& entry) {
        release_value(entry.key);
        free_entry(entry, entries.num_values);
    });
    free_block(&part);
}

// The mapping itself: its accounts, key normalisation, lookup, insertion, deletion, guards and the cursor.

namespace {

/// The header and the head of a sorted part, each with its block header.
constexpr std::size_t bytes_per_mapping = sizeof(mapping) + sizeof(sorted_part) + 2 * sizeof(block_header);
static_assert(bytes_per_mapping == 36);

/// Hash parts are not charged: they do not last.
std::int32_t charge_of(const mapping& entries)
{
    // The 36 bytes are charged even when the mapping uses the shared empty part. The result
    // depends on the width and on the sorted part's size, so code that changes either must take
    // back the old charge and enter the new one.
    return static_cast<std::int32_t>(bytes_per_mapping + entries.sorted_part->content_bytes(entries.num_values));
}

// Keeps the owner's figure and the total in step; a negative amount is a refund. Overflow wraps
// around.
void charge_owner(const mapping& entries, std::int32_t bytes)
{
    entries.owner->mapping_bytes = wrapping_add(entries.owner->mapping_bytes, bytes);
    all_mappings.bytes = wrapping_add(all_mappings.bytes, bytes);
}

/// Most keys can be looked for as they are.
bool is_ready_key(const svalue& key)
{
    // Keys are stored as shared strings and found by address, so other strings must first be
    // traced to their shared form. An lvalue stands for the value it leads to.
    return key.type == T_STRING ? key.subtype == STR_SHARED : key.type != T_LVALUE;
}

/// The stored form of any key, without a reference; none for a text that is no shared string, and so no key anywhere.
std::optional<svalue> existing_key(const svalue& key)
{
    if (is_ready_key(key))
        return stored_key(key);
    // The copy is gone when this returns, so the result is good for comparing but not for storing.
    // That is why insert_mapping_entry() resolves lvalues itself.
    if (key.type == T_LVALUE)
        return existing_key(owned_value{copy_value(key)}.get());
    const shared_string string = find_shared_string(key.text());
    return string ? std::optional{shared_string_value(string)} : std::nullopt;
}

// A live key is in one part at most, because insertion looks in both before it adds. A key deleted
// from the sorted part and added again is found in the hash part, since its marked slot no longer
// matches.
[[gnu::always_inline]] inline svalue* find_stored_key(mapping& entries, svalue key)
{
    if (sorted_part& sorted = *entries.sorted_part; sorted.slot_count() > 0) {
        if (const auto slot = find_sorted_slot(sorted, key))
            return sorted.values(*slot, entries.num_values);
    }
    if (!entries.hash_part)
        return nullptr;
    const ptr32<hash_entry> entry = link_to_key(*entries.hash_part, key);
    return entry ? entry->values() : nullptr;
}

void remove_sorted_slot(mapping& entries, int slot)
{
    // Comes first because it may have to allocate: if that fails, nothing has been deleted yet. It
    // also puts the mapping on the dirty list, so that a later merge closes the gap.
    ++ensure_hash_part(entries).sorted_deletions;
    mark_slot_deleted(*entries.sorted_part, slot);
    svalue* const values = entries.sorted_part->values(slot, entries.num_values);
    // Taking a value out before releasing it keeps free_sorted_part() from releasing it a second
    // time.
    for (int column = 0; column < entries.num_values; ++column)
        release_value(take_value(values[column]));
}

} // namespace

std::int32_t sum_mapping_memory()
{
    return all_mappings.bytes;
}

void charge_mapping_to(mapping& entries, wizlist_entry& owner)
{
    charge_owner(entries, -charge_of(entries));
    entries.owner = &owner;
    charge_owner(entries, charge_of(entries));
}

// For a recount: gc_count_mapping() enters each mapping it meets again. The owners' own figures
// are left as they are.
void clear_mapping_totals()
{
    all_mappings.count = 0;
    all_mappings.bytes = 0;
}

void enter_mapping_in_accounts(const mapping& entries)
{
    ++all_mappings.count;
    charge_owner(entries, charge_of(entries));
}

// `size` is only a hint. 10 expected entries give 8 buckets, while 0 or less gives no hash part,
// and so a mapping that is not dirty. The caller gets the one reference; without a current object
// or its uid, the default entry is the owner.
mapping& allocate_mapping(int size, int width)
{
    wizlist_entry* const user = this_job.current_object ? this_job.current_object->uid.get() : nullptr;
    auto& entries = *static_cast<mapping*>(allocate_block_or_raise(sizeof(mapping)));
    entries = {1, nullptr, &empty_sorted_part, user ? user : &default_wizlist_entry, width};
    enter_mapping_in_accounts(entries);

    // Should allocating the hash part fail, this gives the new mapping back.
    owned_value result{mapping_value(entries)};
    if (size > 0)
        ensure_hash_part(entries, std::bit_floor(static_cast<std::uint32_t>(size)));
    return result.take().as_mapping();
}

void free_mapping(mapping& entries)
{
    --all_mappings.count;
    // The refund is worked out from the sorted part and must come before that is freed.
    charge_owner(entries, -charge_of(entries));
    free_hash_part(entries);
    release_sorted_keys(*entries.sorted_part);
    free_sorted_part(*entries.sorted_part, entries.num_values);
    free_block(&entries);
}

// The live keys must have been moved to `replacement` already, since those of the old part are not
// released. A new part has no deleted slots, hence the count goes back to 0. The old part is freed
// last, when the mapping is whole again.
void replace_sorted_part(mapping& entries, sorted_part& replacement)
{
    const std::int32_t old_charge = charge_of(entries);
    sorted_part& old = *std::exchange(entries.sorted_part, &replacement);
    charge_owner(entries, charge_of(entries) - old_charge);
    if (entries.hash_part)
        entries.hash_part->sorted_deletions = 0;
    free_sorted_part(old, entries.num_values);
}

// Deleted slots still count in the sorted part and are taken off here: 10 slots with 3 deletions
// and 4 hashed entries make 11. Keys that are destructed objects count until they are removed.
int mapping_size(const mapping& entries)
{
    const hash_part* const hashed = entries.hash_part;
    return entries.sorted_part->slot_count() + (hashed ? hashed->entries - hashed->sorted_deletions : 0);
}

// Returns the first of the key's `num_values` values, or null when it is absent. The pointer lasts
// until the entry is removed or a merge moves the values; a guard holds off the merge.
svalue* find_mapping_entry(mapping& entries, const svalue& key)
{
    if (is_ready_key(key)) [[likely]]
        return find_stored_key(entries, stored_key(key));
    const auto stored = existing_key(key);
    return stored ? find_stored_key(entries, *stored) : nullptr;
}

svalue* insert_mapping_entry(mapping& entries, const svalue& key)
{
    if (key.type == T_LVALUE)
        return insert_mapping_entry(entries, owned_value{copy_value(key)}.get());

    // A text that is no shared string is no key of any mapping; one that is needs finding only once.
    const auto stored = existing_key(key);
    // add_hash_entry() takes a reference of its own, so the one that came with sharing the text is
    // released at the end of this statement.
    if (!stored)
        return add_hash_entry(entries, owned_value{shared_string_value(share_string_or_raise(key.text()))}.get());
    if (svalue* const values = find_stored_key(entries, *stored))
        return values;
    return add_hash_entry(entries, *stored);
}

// Removes the entry and hands the mapping's reference to the key over to the caller, who may
// release it, as m_delete() does, or set it aside, as the collector does. The 0 for an absent key
// needs no different treatment.
svalue take_mapping_key(mapping& entries, const svalue& key)
{
    const auto stored = existing_key(key);
    if (!stored)
        return int_value(0);

    if (const auto slot = find_sorted_slot(*entries.sorted_part, *stored)) {
        remove_sorted_slot(entries, *slot);
        return key_value(*stored);
    }
    if (!entries.hash_part)
        return int_value(0);
    ptr32<hash_entry>& link = link_to_key(*entries.hash_part, *stored);
    if (!link)
        return int_value(0);
    remove_hash_entry(entries, link);
    return key_value(*stored);
}

void m_delete(mapping& entries, const svalue& key)
{
    release_value(take_mapping_key(entries, key));
}

// The lock lies in the hash part, so one is made even for a mapping that has had no changes. Until
// the matching unlock_guard_mapping(), the reference keeps the mapping alive and the lock keeps
// its values where they are.
svalue guard_mapping(mapping& entries)
{
    ++ensure_hash_part(entries).lock;
    ++entries.ref;
    return {T_GUARD_MAPPING, 0, arena_offset(&entries)};
}

void unlock_guard_mapping(mapping& entries)
{
    // Unlocking comes first, because giving up the reference may free the mapping and its hash
    // part.
    unlock_hash_part(entries);
    release_mapping(entries);
}

void remove_destructed_from_mapping(mapping& entries)
{
    walk_mapping_entries(entries, [&](const svalue& key, std::span<svalue> values) {
        for (svalue& value : values) {
            if (value.type == T_OBJECT)
                clear_if_destructed(value);
        }
        // Just objects are looked for here. A closure bound to a destructed object remains a key
        // until the collector removes it.
        if (key.type == T_OBJECT && key.as_object().destructed())
            m_delete(entries, key);
    });
}

void pay_for_visiting(const mapping& entries)
{
    // A mapping without values still costs one item per key: 100 keys cost 100 with no value or
    // one, and 300 with three.
    pay_for(static_cast<std::size_t>(mapping_size(entries)) * std::max(entries.num_values, 1),
            work_rate::items_visited);
}

// The number of hash entries is taken once, at the start. Removing one that has not been visited
// would make advance() look for an entry beyond the last bucket, which its CHECK catches.
mapping_cursor::mapping_cursor(mapping& entries)
    : entries_{entries}, hash_entries_left_{entries.hash_part ? entries.hash_part->entries : 0}
{
    pay_for_visiting(entries);
}

bool mapping_cursor::advance()
{
    for (sorted_part& sorted = *entries_.sorted_part; next_slot_ < sorted.slot_count();) {
        const int slot = next_slot_++;
        if (const auto key = key_in_slot(sorted, slot)) {
            key_ = key_value(*key);
            values_ = sorted.values(slot, entries_.num_values);
            return true;
        }
    }

    if (hash_entries_left_ == 0)
        return false;
    --hash_entries_left_;
    while (!next_in_chain_) {
        CHECK(static_cast<std::uint32_t>(next_bucket_) <= entries_.hash_part->mask);
        next_in_chain_ = entries_.hash_part->buckets()[next_bucket_++];
    }
    // The cursor moves on before it hands out the entry, so the caller may delete the current key
    // without breaking the walk.
    hash_entry& entry = *std::exchange(next_in_chain_, next_in_chain_->next);
    key_ = key_value(entry.key);
    values_ = entry.values();
    return true;
}

// Compaction and the list of dirty mappings.

namespace {

// Only the hashed entries need sorting: with 1000 in the sorted part and 10 new ones, 10 are
// sorted and then merged in. The boundary is kept as an index because the vector may move as it
// grows.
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
    // Swapping leaves the new part's zeros in the old places, so that freeing those releases none
    // of the moved values. Each call returns where the next entry's values begin.
    for (const ranked_entry& entry : ordered)
        value = std::swap_ranges(entry.values, entry.values + entries.num_values, value);
    // The keys moved without a new reference, so free_hash_part() must find nothing to release
    // here. The old sorted keys need no such step, as replace_sorted_part() does not release keys.
    for_each_hash_entry(*entries.hash_part, [](hash_entry& entry) { entry.key = int_value(0); });
    replace_sorted_part(entries, *part);
    return true;
}

// Needs a hash part whose `next_dirty` is null, as it is in a new part and after
// unlink_dirty_mapping().
void link_at_tail(mapping& entries)
{
    entries.hash_part->previous_dirty = all_mappings.newest_dirty;
    (all_mappings.newest_dirty ? all_mappings.newest_dirty->hash_part->next_dirty : all_mappings.oldest_dirty) =
        &entries;
    all_mappings.newest_dirty = &entries;
    ++all_mappings.dirty_count;
}

/// False when the mapping must wait: there is no room for its new sorted part, or a walk holds it. It then goes to
/// the end of the list, so that a later pass tries again once the others have had their turn.
bool compact(mapping& entries)
{
    // What is left in a deleted slot goes now, and may be the last holder of the mapping itself.
    const owned_value held{copy_value(mapping_value(entries))};
    const hash_part& part = *entries.hash_part;
    // True when a guard alone made the hash part, or when what was added has been removed again.
    // The sorted part is then up to date and no memory is needed.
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
    const scoped_value modest{memory.privilege, memory_privilege::user};
    const scoped_value keep_flag{memory.exhausted, memory.exhausted};

    // Those that must wait are tried once a pass, and alone they ask for no further pass.
    int waiting = 0;
    // A turn either takes a mapping off the list or moves it to the end and counts it as waiting.
    // With three dirty mappings, one of them locked, the loop ends after three turns with one left
    // and one waiting, and asks for no further pass. Stopped by `count` with others untried, it
    // does ask.
    for (; count > 0 && all_mappings.dirty_count > waiting; --count) {
        if (!compact(*all_mappings.oldest_dirty))
            ++waiting;
    }
    if (all_mappings.dirty_count > waiting)
        main_loop_jobs.extra_pending = true;
}

void append_dirty_mapping(mapping& entries)
{
    link_at_tail(entries);
    main_loop_jobs.extra_pending = true;
}

void unlink_dirty_mapping(mapping& entries)
{
    const ptr32<mapping> previous = std::exchange(entries.hash_part->previous_dirty, nullptr);
    // No predecessor and not the oldest means that the mapping is not on the list, so the ends and
    // the count must stay as they are.
    if (!previous && all_mappings.oldest_dirty.get() != &entries)
        return;
    const ptr32<mapping> next = std::exchange(entries.hash_part->next_dirty, nullptr);
    (previous ? previous->hash_part->next_dirty : all_mappings.oldest_dirty) = next;
    (next ? next->hash_part->previous_dirty : all_mappings.newest_dirty) = previous;
    --all_mappings.dirty_count;
}

void check_dirty_mapping_list()
{
    int length = 0;
    const mapping* previous = nullptr;
    // The bound on `length` ends the walk even if the links form a ring: with a count of 3 it
    // stops at 4 at the latest, and the comparison below fails.
    for (const mapping* entries = all_mappings.oldest_dirty; entries && length <= all_mappings.dirty_count; ++length) {
        CHECK(entries->hash_part && entries->hash_part->previous_dirty.get() == previous);
        previous = std::exchange(entries, entries->hash_part->next_dirty);
    }
    CHECK(length == all_mappings.dirty_count && all_mappings.newest_dirty.get() == previous);
}

// The walk snapshot.

namespace {

mapping_snapshot::entry* allocate_entries(int count)
{
    using entry = mapping_snapshot::entry;
    return static_cast<entry*>(allocate_block_or_raise(std::max(count, 1) * sizeof(entry)));
}

} // namespace

// Keys are copied with references of their own, but values are pointers into the mapping, so later
// assignments show through. The guard keeps these pointers good by holding off merges and the
// freeing of removed entries.
mapping_snapshot::mapping_snapshot(mapping& entries)
    : entries_{allocate_entries(mapping_size(entries))}, guarded_{guard_mapping(entries).as_mapping()},
      width_{static_cast<std::size_t>(entries.num_values)}
{
    walk_mapping_entries(entries, [&](const svalue& key, std::span<svalue> slots) {
        begin()[size_++] = {copy_value(key), slots.data()};
    });
}

mapping_snapshot::~mapping_snapshot()
{
    for (const entry& each : *this)
        release_value(each.key);
    // Last, since this may free the mapping.
    unlock_guard_mapping(guarded_);
}

// What the collector needs: marking the parts, counting and clearing what they hold, and setting dead keys aside.

namespace {

/// Counting such a key would change it, and so take it out of its place in the order.
bool is_dead_key(const svalue& key)
{
    if (key.type != T_CLOSURE)
        return is_destructed_object(key);
    const object* const bound_to = closure_object(key);
    // A closure without an object counts as alive.
    return bound_to && bound_to->destructed();
}

// Takes over the caller's reference. The list holds the value like any other holder, so it is
// counted at once, and gc_purge_dead_mapping_keys() gives it up later.
void set_aside(svalue value)
{
    gc_count_values({&all_mappings.dead_entries.emplace_back(value), 1});
}

void mark_parts(mapping& entries)
{
    // A part without slots is the shared empty one, which is no block and must not be marked.
    // Whatever shrinks a sorted part to nothing has to put the empty part in its place.
    if (entries.sorted_part->slot_count() > 0)
        gc_mark_block(entries.sorted_part);
    if (entries.hash_part) {
        gc_mark_block(entries.hash_part);
        for_each_hash_entry(*entries.hash_part, [](hash_entry& entry) { gc_mark_block(&entry); });
    }
}

void set_values_aside(std::span<svalue> values)
{
    for (svalue& value : values)
        set_aside(take_value(value));
}

/// Closes the gaps in place. Deleting in the ordinary way would take memory, of which there may be none.
void remove_dead_sorted_keys(mapping& entries)
{
    sorted_part& sorted = *entries.sorted_part;
    const std::size_t width = entries.num_values;
    int kept = 0;
    // `index` reads and `kept` writes: of A, dead, C, the last moves from 2 to 1. Slots already
    // marked as deleted are kept with their marks, because the hash part's `sorted_deletions`
    // still counts them. Strings cannot be dead and are not looked at.
    for (int index = 0; index < sorted.other_count; ++index) {
        const std::span values{sorted.values(sorted.string_count + index, width), width};
        if (const auto key = key_in_slot(sorted, sorted.string_count + index); key && is_dead_key(*key)) {
            set_aside(key_value(*key));
            set_values_aside(values);
        } else if (const int place = kept++; place != index) {
            sorted.other_keys()[place] = sorted.other_keys()[index];
            std::ranges::copy(values, sorted.values(sorted.string_count + place, width));
        }
    }
    if (kept == sorted.other_count)
        return;

    // Where the values start depends on the number of keys, so the old start must be read before
    // the count changes. The values then move down, which copying from the front allows.
    const svalue* const former_values = sorted.values(0, width);
    sorted.other_count = kept;
    std::copy(former_values, former_values + sorted.slot_count() * width, sorted.values(0, width));
    // Freed directly, because the slots are gone and their values have been set aside.
    if (sorted.slot_count() == 0)
        free_block(std::exchange(entries.sorted_part, &empty_sorted_part));
}

void remove_dead_hashed_keys(mapping& entries)
{
    for_each_hash_entry(*entries.hash_part, [&](hash_entry& entry) {
        if (!is_dead_key(entry.key))
            return;
        // The values leave first, so that removing the entry releases none of them. The key is
        // then looked up again, since removal needs the link that leads to the entry.
        set_values_aside({entry.values(), entry.values() + entries.num_values});
        set_aside(take_mapping_key(entries, key_value(entry.key)));
    });
}

/// Hands `visit` the keys that are no sorted strings and all the values, where they lie.
void visit_values(mapping& entries, void (*visit)(std::span<svalue>))
{
    sorted_part& sorted = *entries.sorted_part;
    for (int index = 0; index < sorted.other_count; ++index) {
        if (key_in_slot(sorted, sorted.string_count + index))
            visit({&sorted.other_keys()[index], 1});
    }
    visit(sorted.all_values(entries.num_values));

    if (entries.hash_part) {
        for_each_hash_entry(*entries.hash_part, [&](hash_entry& entry) {
            // One span covers the key and its values, which relies on the values following the key
            // directly in a hash_entry.
            visit({&entry.key, entry.values() + entries.num_values});
        });
    }
}

} // namespace

void gc_clear_mapping(mapping& entries)
{
    visit_values(entries, gc_clear_values);
}

// Dead keys go before the counting, so that it meets live keys only, and before the accounts, so
// that the charge is for the sorted part as it is after shrinking.
void gc_count_mapping(mapping& entries)
{
    mark_parts(entries);
    remove_dead_sorted_keys(entries);
    if (entries.hash_part)
        remove_dead_hashed_keys(entries);
    enter_mapping_in_accounts(entries);

    // Sorted strings are bare addresses, not svalues, so visit_values() cannot hand them out and
    // they are counted here.
    for (int slot = 0; slot < entries.sorted_part->string_count; ++slot) {
        if (const auto key = key_in_slot(*entries.sorted_part, slot))
            gc_count_string(key->as_shared());
    }
    visit_values(entries, gc_count_values);
}

void gc_purge_dead_mapping_keys()
{
    for (const svalue& value : all_mappings.dead_entries)
        release_value(value);
    all_mappings.dead_entries.clear();
}

} // namespace corvane
