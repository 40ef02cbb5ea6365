/*
 * Proves, in a checked build, that a collection and the heap agree. The clear phase keeps the old
 * counts under their addresses; the count phase notes the references that the collector added
 * itself and the mappings that it reached. validate_heap() then compares old counts with new ones
 * and walks the mappings, the shared strings and the free blocks, ending in fatal_error() at the
 * first contradiction. It has to run before anything is freed, because the notes are bare
 * addresses.
 */
#include "memory/heap_validation.h"

#include "values/arena.h"
#include "values/array.h"
#include "values/heap_range.h"
#include "values/large_blocks.h"
#include "values/mapping_parts.h"
#include "values/runtime_error.h"
#include "values/shared_strings.h"
#include "values/small_blocks.h"

#include <unordered_map>
#include <vector>

namespace corvane {
namespace {

enum class count_type { i32, i16, u16 };

// The count's address does not tell its width, so the type is kept for read_count().
struct kept_count {
    const char* kind;
    std::int32_t value;
    count_type type;
};

/// What a collection has noted for the proof, from its clear phase to validate_heap. reset_heap_validation() gives
/// them their first value again.
struct collection_notes {
    std::unordered_map<const void*, kept_count> kept_counts;
    std::unordered_map<const void*, std::int32_t> own_references;
    std::vector<mapping*> reached_mappings;
};
collection_notes notes;

std::uint32_t address_of(const void* record)
{
    // Messages give the offset in the arena, which is what values store, instead of the machine
    // address.
    return static_cast<std::uint32_t>(arena_offset(record));
}

std::int32_t read_count(const void* count, const kept_count& kept)
{
    switch (kept.type) {
    case count_type::i32:
        return *static_cast<const std::int32_t*>(count);
    case count_type::i16:
        return *static_cast<const std::int16_t*>(count);
    case count_type::u16:
        return *static_cast<const std::uint16_t*>(count);
    }
    return 0;
}

void keep(const void* count, const kept_count& kept)
{
    // The first note stays. A record is met once for each holder, and after the first meeting its
    // count is already 0: of 3 and then 0, the 3 must survive.
    notes.kept_counts.try_emplace(count, kept);
}

/// A count that no longer counts: a shared string's 0 is permanent, and an array's stuck count stays as it is.
bool means_no_number(const kept_count& kept)
{
    return (kept.type == count_type::u16 && kept.value == 0) ||
           (kept.type == count_type::i16 && kept.value == array::stuck_count);
}

void check_counts()
{
    for (const auto& [count, kept] : notes.kept_counts) {
        if (means_no_number(kept))
            continue;
        const auto own = notes.own_references.find(count);
        const std::int32_t found = read_count(count, kept) - (own == notes.own_references.end() ? 0 : own->second);
        // Finding fewer references than were counted is no error, since garbage and stuck counts
        // are what the collection is for. A kept 5 with 3 found passes; a kept 2 with 3 found
        // means that some holder did not count its reference.
        if (kept.value < found)
            fatal_error("The count of a %s, at 0x%x, was %d, but the collector found %d references\n", kept.kind,
                        address_of(count), kept.value, found);
    }
}

void check_sorted_part(mapping& entries)
{
    const std::vector<ranked_entry> live = live_sorted_entries(*entries.sorted_part, entries.num_values);
    for (std::size_t index = 1; index < live.size(); ++index) {
        // Equal neighbours fail too, so this also proves that no key occurs twice. With fewer than
        // two live entries there is nothing to compare.
        if (!(live[index - 1] < live[index]))
            fatal_error("The sorted part of the mapping at 0x%x is out of order at its key %zu\n", address_of(&entries),
                        index);
    }
}

void check_hash_part(mapping& entries)
{
    hash_part& part = *entries.hash_part;
    std::int32_t found = 0;
    // The mask is itself the last bucket's number: a mask of 7 means buckets 0 to 7.
    for (std::uint32_t bucket = 0; bucket <= part.mask; ++bucket) {
        for (hash_entry* entry = part.buckets()[bucket]; entry; entry = entry->next, ++found) {
            // An entry in a bucket other than the one its key leads to could not be found by a
            // lookup.
            if (key_bucket(entry->key, part.mask) != bucket)
                fatal_error("The hash part of the mapping at 0x%x has an entry in bucket %u that belongs in %u\n",
                            address_of(&entries), bucket, key_bucket(entry->key, part.mask));
        }
    }
    if (found != part.entries)
        fatal_error("The hash part of the mapping at 0x%x has %d entries in its chains, but counts %d\n",
                    address_of(&entries), found, part.entries);
}

void check_mappings()
{
    for (mapping* entries : notes.reached_mappings) {
        check_sorted_part(*entries);
        if (entries->hash_part)
            check_hash_part(*entries);
    }
}

void check_shared_strings()
{
    for_each_shared_string([](shared_string string) {
        if (!is_in_shared_string_table(string))
            fatal_error("The shared string '%s' is in the wrong chain\n", string.c_str());
    });
}

std::int32_t boundary_tag_of(heap_block& block)
{
    // The tag is the last word of the block, directly in front of the block above.
    return reinterpret_cast<hidden_word*>(block.above())[-1].get();
}

/// Returns the number of the free blocks that belong in the free tree.
std::uint32_t check_free_large_blocks()
{
    std::uint32_t free_blocks = 0;
    std::uint32_t in_tree = 0;
    // The last header before heap.end is read as a neighbour but not checked as a block. A null
    // start makes the walk empty.
    for (heap_block* block = heap.start; block && block < heap.end - 1; block = block->above()) {
        if (block->has(in_use_bit))
            continue;
        ++free_blocks;
        // The comparison adds 0 or 1. Smaller free blocks count towards the total, but are not
        // expected in the tree.
        in_tree += block->words() >= smallest_tree_words;
        // Marking a block is reaching it through a value, which no free block may be.
        if (block->has(gc_mark_bit))
            fatal_error("The free block at 0x%x is marked in use\n", address_of(block));
        // A free block is known in two places: a bit in the block above, and the size in its own
        // last word. In a block of one word that place is taken by the header, so there is no tag
        // to compare.
        if (block->above()->has(prev_in_use_bit) ||
            (block->words() > 1 && boundary_tag_of(*block) != static_cast<std::int32_t>(block->words())))
            fatal_error("The free block at 0x%x is not known as free to its neighbours\n", address_of(block));
    }
    if (free_blocks != large_blocks.free.count)
        fatal_error("The heap holds %u free large blocks, but %u are counted\n", free_blocks, large_blocks.free.count);
    return in_tree;
}

void check_free_tree(std::uint32_t blocks_in_tree)
{
    std::uint32_t nodes = 0;
    std::vector<const free_node*> pending;
    if (large_blocks.tree.root())
        pending.push_back(large_blocks.tree.root());
    // The bound ends the walk even if links form a loop. With 5 blocks expected it stops at 6
    // nodes, and the comparison below reports the difference.
    while (!pending.empty() && nodes <= blocks_in_tree) {
        const free_node& node = *pending.back();
        pending.pop_back();
        ++nodes;
        heap_block& block = heap_block::of(&node);
        if (block.has(in_use_bit) || static_cast<std::int32_t>(block.words()) != node.size.get())
            fatal_error("The free tree holds the block at 0x%x, which is in use\n", address_of(&block));
        for (const hidden_link<free_node>& child : node.children) {
            if (child.get())
                pending.push_back(child.get());
        }
    }
    if (nodes != blocks_in_tree)
        fatal_error("The free tree holds %u blocks, but the heap %u\n", nodes, blocks_in_tree);
}

void check_free_small_blocks()
{
    // Each block must have the size of the list that it is on, as an allocation from that list
    // relies on it.
    const std::uint32_t listed = for_each_free_small_block([](heap_block& block, std::uint32_t listed_words) {
        if (block.words() != listed_words || !block.has(gc_freeable_bit))
            fatal_error("The free small block at 0x%x is not one of %u words\n", address_of(&block), listed_words);
    });
    if (listed != count_small_blocks().free.count)
        fatal_error("The free lists hold %u small blocks, but %u are counted\n", listed,
                    count_small_blocks().free.count);
}

} // namespace

void reset_heap_validation()
{
    notes = {};
}

// The address of the count is the key, so callers must pass the count itself and not a copy.
void gc_keep_stored_count(const std::int32_t& count, const char* kind)
{
    keep(&count, {kind, count, count_type::i32});
}

void gc_keep_stored_count(const std::int16_t& count, const char* kind)
{
    keep(&count, {kind, count, count_type::i16});
}

void gc_keep_shared_string_counts()
{
    for_each_shared_string([](shared_string string) {
        keep(&string.count(), {"shared string", string.count(), count_type::u16});
    });
}

void gc_forget_stored_count(const void* count)
{
    // Erasing an address without a note does nothing.
    notes.kept_counts.erase(count);
}

void gc_note_own_reference(const void* count)
{
    // A count without an entry starts at 0, so the first note makes it 1.
    ++notes.own_references[count];
}

void gc_note_reached_mapping(mapping& entries)
{
    notes.reached_mappings.push_back(&entries);
}

void validate_heap()
{
    check_counts();
    check_mappings();
    check_shared_strings();
    // The walk over the heap runs first, as its result is the number of nodes that the tree must
    // have.
    check_free_tree(check_free_large_blocks());
    check_free_small_blocks();

    // The addresses go stale as soon as blocks are freed, and a note left over would keep the next
    // collection from storing a new count under the same address.
    notes.kept_counts.clear();
    notes.own_references.clear();
    notes.reached_mappings.clear();
}

} // namespace corvane
