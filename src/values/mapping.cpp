#include "values/mapping.h"

#include "values/bulk_work.h"
#include "values/check.h"
#include "values/mapping_parts.h"
#include "values/object_record.h"
#include "values/sorted_part.h"
#include "values/wrapping.h"

namespace corvane {
namespace {

/// The header and the head of a sorted part, each with its block header.
constexpr std::size_t bytes_per_mapping = sizeof(mapping) + sizeof(sorted_part) + 2 * sizeof(block_header);
static_assert(bytes_per_mapping == 36);

std::int32_t all_mapping_bytes = 0;

/// Hash parts are not charged: they do not last.
std::int32_t charge_of(const mapping& entries)
{
    return static_cast<std::int32_t>(bytes_per_mapping + entries.sorted_part->content_bytes(entries.num_values));
}

void charge_owner(const mapping& entries, std::int32_t bytes)
{
    entries.owner->mapping_bytes = wrapping_add(entries.owner->mapping_bytes, bytes);
    all_mapping_bytes = wrapping_add(all_mapping_bytes, bytes);
}

/// Most keys can be looked for as they are.
bool is_ready_key(const svalue& key)
{
    return key.type == T_STRING ? key.subtype == STR_SHARED : key.type != T_LVALUE;
}

/// The stored form of any key, without a reference; none for a text that is no shared string, and so no key anywhere.
std::optional<svalue> existing_key(const svalue& key)
{
    if (is_ready_key(key))
        return stored_key(key);
    if (key.type == T_LVALUE)
        return existing_key(owned_value{copy_value(key)}.get());
    const shared_string string = find_shared_string(key.text());
    return string ? std::optional{shared_string_value(string)} : std::nullopt;
}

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
    ++ensure_hash_part(entries).sorted_deletions;
    mark_slot_deleted(*entries.sorted_part, slot);
    svalue* const values = entries.sorted_part->values(slot, entries.num_values);
    for (int column = 0; column < entries.num_values; ++column)
        release_value(take_value(values[column]));
}

} // namespace

std::int32_t sum_mapping_memory()
{
    return all_mapping_bytes;
}

void charge_mapping_to(mapping& entries, wizlist_entry& owner)
{
    charge_owner(entries, -charge_of(entries));
    entries.owner = &owner;
    charge_owner(entries, charge_of(entries));
}

void clear_mapping_totals()
{
    mapping_count = 0;
    all_mapping_bytes = 0;
}

void enter_mapping_in_accounts(const mapping& entries)
{
    ++mapping_count;
    charge_owner(entries, charge_of(entries));
}

mapping& allocate_mapping(int size, int width)
{
    wizlist_entry* const user = current_object ? current_object->uid.get() : nullptr;
    auto& entries = *static_cast<mapping*>(allocate_block_or_raise(sizeof(mapping)));
    entries = {1, nullptr, &empty_sorted_part, user ? user : &default_wizlist_entry, width};
    enter_mapping_in_accounts(entries);

    owned_value result{mapping_value(entries)};
    if (size > 0)
        ensure_hash_part(entries, std::bit_floor(static_cast<std::uint32_t>(size)));
    return result.take().as_mapping();
}

void free_mapping(mapping& entries)
{
    --mapping_count;
    charge_owner(entries, -charge_of(entries));
    free_hash_part(entries);
    release_sorted_keys(*entries.sorted_part);
    free_sorted_part(*entries.sorted_part, entries.num_values);
    free_block(&entries);
}

void replace_sorted_part(mapping& entries, sorted_part& replacement)
{
    const std::int32_t old_charge = charge_of(entries);
    sorted_part& old = *std::exchange(entries.sorted_part, &replacement);
    charge_owner(entries, charge_of(entries) - old_charge);
    if (entries.hash_part)
        entries.hash_part->sorted_deletions = 0;
    free_sorted_part(old, entries.num_values);
}

int mapping_size(const mapping& entries)
{
    const hash_part* const hashed = entries.hash_part;
    return entries.sorted_part->slot_count() + (hashed ? hashed->entries - hashed->sorted_deletions : 0);
}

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
    if (!stored)
        return add_hash_entry(entries, owned_value{shared_string_value(share_string_or_raise(key.text()))}.get());
    if (svalue* const values = find_stored_key(entries, *stored))
        return values;
    return add_hash_entry(entries, *stored);
}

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

svalue guard_mapping(mapping& entries)
{
    ++ensure_hash_part(entries).lock;
    ++entries.ref;
    return {T_GUARD_MAPPING, 0, arena_offset(&entries)};
}

void unlock_guard_mapping(mapping& entries)
{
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
        if (key.type == T_OBJECT && key.as_object().destructed())
            m_delete(entries, key);
    });
}

void pay_for_visiting(const mapping& entries)
{
    pay_for(static_cast<std::size_t>(mapping_size(entries)) * std::max(entries.num_values, 1),
            work_rate::items_visited);
}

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
    hash_entry& entry = *std::exchange(next_in_chain_, next_in_chain_->next);
    key_ = key_value(entry.key);
    values_ = entry.values();
    return true;
}

} // namespace corvane
