/*
 * Copies each key with a reference of its own and notes where its values lie, under a guard that
 * the destructor gives back once the keys are released.
 */
#include "values/mapping_snapshot.h"

#include <algorithm>

namespace corvane {
namespace {

mapping_snapshot::entry* allocate_entries(int count)
{
    using entry = mapping_snapshot::entry;
    return static_cast<entry*>(allocate_block_or_raise(std::max(count, 1) * sizeof(entry)));
}

} // namespace

// The block is allocated before the mapping is guarded, so a raise there leaves no lock behind.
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
    unlock_guard_mapping(guarded_);
}

} // namespace corvane
