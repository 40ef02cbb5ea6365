// Copying mappings, and what + and - do with them.
#include "values/mapping.h"
#include "values/mapping_parts.h"
#include "values/runtime_error.h"

#include <algorithm>
#include <iterator>
#include <tuple>

namespace corvane {
namespace {

/// Keeps a mapping alive that may be held by nothing but one of its own values.
svalue hold(mapping& entries)
{
    return copy_value(mapping_value(entries));
}

/// Gives a mapping that was just made a sorted part with copies of `originals`.
void fill_sorted_part(mapping& target, std::span<const ranked_entry> originals)
{
    sorted_part* const part = allocate_sorted_part(originals, target.num_values);
    if (!part)
        raise_out_of_memory();
    // A stored key is never a malloced string, so its copy has the same bits.
    for (const ranked_entry& original : originals)
        std::ignore = copy_value(original.key);
    replace_sorted_part(target, *part);

    svalue* value = part->values(0, target.num_values);
    for (const ranked_entry& original : originals)
        value = std::transform(original.values, original.values + target.num_values, value, copy_value);
}

std::vector<ranked_entry> sorted_entries_of(mapping& entries)
{
    return live_sorted_entries(*entries.sorted_part, entries.num_values);
}

void store_entry(mapping& target, const svalue& key, const svalue* values)
{
    assign_mapping_entry(target, key, {values, static_cast<std::size_t>(target.num_values)});
}

/// Only a mapping that has no entries, and at whose former values nothing points, can change its width.
bool adopt_width(mapping& entries, int width)
{
    if (mapping_size(entries) > 0 || (entries.hash_part && entries.hash_part->lock > 0))
        return false;
    replace_sorted_part(entries, empty_sorted_part);
    entries.num_values = width;
    return true;
}

/// What + counts as empty: no sorted keys and no hash part, not even one that holds nothing.
bool has_no_parts(const mapping& entries)
{
    return entries.sorted_part->slot_count() == 0 && !entries.hash_part;
}

/// What += counts as empty: no entries. An empty target takes the width of the source, else an empty source that of
/// the target. False when the widths differ and neither can give way.
bool agree_on_width(mapping& target, mapping& source)
{
    return target.num_values == source.num_values || adopt_width(target, source.num_values) ||
           adopt_width(source, target.num_values);
}

} // namespace

void assign_mapping_entry(mapping& entries, const svalue& key, std::span<const svalue> values)
{
    svalue* slot = insert_mapping_entry(entries, key);
    for (const svalue& value : values)
        assign_value(*slot++, value);
}

mapping& copy_mapping(mapping& entries)
{
    pay_for_visiting(entries);
    owned_value result{mapping_value(allocate_mapping(0, entries.num_values))};
    mapping& copy = result.get().as_mapping();
    fill_sorted_part(copy, sorted_entries_of(entries));

    if (entries.hash_part && entries.hash_part->entries > 0) {
        ensure_hash_part(copy, entries.hash_part->mask + 1);
        for_each_hash_entry(*entries.hash_part, [&](hash_entry& entry) {
            std::transform(entry.values(), entry.values() + copy.num_values, add_hash_entry(copy, entry.key),
                           copy_value);
        });
    }
    return result.take().as_mapping();
}

mapping& merge_mappings(mapping& left, mapping& right)
{
    if (left.num_values != right.num_values) {
        if (has_no_parts(right))
            adopt_width(right, left.num_values);
        else if (has_no_parts(left))
            adopt_width(left, right.num_values);
        else
            return copy_mapping(left);
    }

    pay_for_visiting(left);
    pay_for_visiting(right);

    // Of two equal keys, a union keeps that of its first range.
    const auto winners = sorted_entries_of(right);
    const auto others = sorted_entries_of(left);
    std::vector<ranked_entry> sorted;
    std::set_union(winners.begin(), winners.end(), others.begin(), others.end(), std::back_inserter(sorted));

    owned_value result{mapping_value(allocate_mapping(0, left.num_values))};
    mapping& sum = result.get().as_mapping();
    fill_sorted_part(sum, sorted);

    if (left.hash_part) {
        for_each_hash_entry(*left.hash_part, [&](hash_entry& entry) {
            if (!find_sorted_slot(*right.sorted_part, entry.key))
                store_entry(sum, entry.key, entry.values());
        });
    }
    if (right.hash_part)
        for_each_hash_entry(*right.hash_part, [&](hash_entry& entry) { store_entry(sum, entry.key, entry.values()); });
    return result.take().as_mapping();
}

void merge_mapping_into(mapping& target, mapping& source)
{
    if (&target == &source || !agree_on_width(target, source))
        return;
    const owned_value held{hold(target)};
    walk_mapping_entries(
        source, [&](const svalue& key, std::span<svalue> values) { assign_mapping_entry(target, key, values); });
}

mapping& mapping_difference(mapping& entries, mapping& keys)
{
    owned_value result{mapping_value(copy_mapping(entries))};
    delete_mapping_keys(result.get().as_mapping(), keys);
    return result.take().as_mapping();
}

void delete_mapping_keys(mapping& target, mapping& keys)
{
    const owned_value held{hold(target)};
    walk_mapping_entries(keys, [&](const svalue& key, std::span<svalue>) { m_delete(target, key); });
}

} // namespace corvane
