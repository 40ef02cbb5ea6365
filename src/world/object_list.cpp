/*
 * Creates and frees object records, and keeps the list of live objects in step with the name table
 * and with a hash table that gives each object's predecessor. A record is made first and entered
 * afterwards; on the way out it must leave the list and the names before it is released. The
 * predecessor table only saves time: when it lacks an object, the list is walked instead. Its
 * slots are found from an object's address, so an entry must go before that address can be used
 * for another record.
 */
#include "world/object_list.h"

#include "compiler/program.h"
#include "memory/swap.h"
#include "values/messages.h"
#include "values/runtime_error.h"
#include "world/object_names.h"

#include <algorithm>
#include <bit>
#include <new>
#include <optional>

namespace corvane {
namespace {

// A power of two, and doubling keeps it one; home_slot and next_slot both depend on that.
constexpr std::size_t first_neighbour_slots = 1024;

// Multiplies the arena offset and keeps the top bits of the product. With 1024 slots the shift is
// 64 - 10 = 54, which leaves 10 bits, a slot from 0 to 1023.
std::size_t home_slot(const object& ob, std::size_t slots)
{
    constexpr std::uint64_t odd_multiplier = 0x9e3779b97f4a7c15;
    const auto offset = static_cast<std::uint32_t>(arena_offset(&ob));
    return static_cast<std::size_t>((offset * odd_multiplier) >> (64 - std::countr_zero(slots)));
}

std::size_t next_slot(std::size_t slot)
{
    // The mask wraps round: with 1024 slots, 1023 is followed by 0.
    return (slot + 1) & (objects.neighbours.size() - 1);
}

/// Its slot, or the free one where it would go.
list_neighbour& slot_of(const object& ob)
{
    std::size_t slot = home_slot(ob, objects.neighbours.size());
    // Ends only because at least one slot is free, and needs a table that is not empty.
    while (objects.neighbours[slot].ob && objects.neighbours[slot].ob != &ob)
        slot = next_slot(slot);
    return objects.neighbours[slot];
}

/// False when memory is short, and then the table stays as it was.
bool enlarge_neighbours()
{
    const std::size_t slots = objects.neighbours.empty() ? first_neighbour_slots : objects.neighbours.size() * 2;
    auto* const block = static_cast<list_neighbour*>(allocate_permanent_block(slots * sizeof(list_neighbour)));
    if (!block)
        return false;
    // The new table must be in place before the loop, because slot_of probes objects.neighbours.
    // The old block stays until its entries are copied.
    const std::span<list_neighbour> old = std::exchange(objects.neighbours, {block, slots});
    std::uninitialized_value_construct_n(block, slots);
    for (const list_neighbour& entry : old) {
        if (entry.ob)
            slot_of(*entry.ob) = entry;
    }
    if (!old.empty())
        free_permanent_block(old.data());
    return true;
}

/// The object before `ob` in objects.list; null for the first. None when the table lacks it.
std::optional<object*> known_before(const object& ob)
{
    if (objects.neighbours.empty())
        return std::nullopt;
    const list_neighbour& entry = slot_of(ob);
    return entry.ob ? std::optional{entry.before.get()} : std::nullopt;
}

// Adds or overwrites the entry of `ob`. Without memory for a table it does nothing, and
// object_before walks the list.
void note_before(object& ob, object* before)
{
    if (objects.neighbours.empty() && !enlarge_neighbours())
        return;
    list_neighbour* entry = &slot_of(ob);
    if (!entry->ob) {
        // With 1024 slots, the 513th entry asks for 2048, as 513 * 2 exceeds 1024. When that
        // fails, entries still go in until 1023 slots are taken.
        if ((objects.neighbour_count + 1) * 2 > objects.neighbours.size()) {
            // One slot stays free, so that every probe ends.
            if (!enlarge_neighbours() && objects.neighbour_count + 2 > objects.neighbours.size())
                return;
            // Enlarging frees the old block, so the earlier pointer may be stale and the probe is
            // made again.
            entry = &slot_of(ob);
        }
        ++objects.neighbour_count;
    }
    *entry = {&ob, before};
}

/// Closes the gap by moving up each entry behind it that would not be found across the gap.
void forget_before(const object& ob)
{
    if (objects.neighbours.empty() || !slot_of(ob).ob)
        return;
    std::size_t gap = static_cast<std::size_t>(&slot_of(ob) - objects.neighbours.data());
    // With the gap at 5, an entry in slot 7 whose home is 6 stays, since its probe never crosses
    // 5. One whose home is 4 moves to 5, and the gap becomes 7. Across the end, with the gap at
    // 1023 and the entry in slot 1, home 0 stays and home 1023 moves.
    for (std::size_t slot = next_slot(gap); objects.neighbours[slot].ob; slot = next_slot(slot)) {
        const std::size_t home = home_slot(*objects.neighbours[slot].ob, objects.neighbours.size());
        // It may move into the gap only when its home does not lie in the cyclic range after the gap up to it.
        const bool home_after_gap = gap <= slot ? gap < home && home <= slot : gap < home || home <= slot;
        if (!home_after_gap) {
            objects.neighbours[gap] = objects.neighbours[slot];
            gap = slot;
        }
    }
    objects.neighbours[gap] = {};
    --objects.neighbour_count;
}

/// The object before `ob` in objects.list, null for the first; fatal when `ob` is not in it.
object* object_before(object& ob)
{
    if (const std::optional<object*> before = known_before(ob))
        return *before;
    object* before = nullptr;
    for (object* candidate = objects.list; candidate != &ob; candidate = candidate->next_all) {
        if (!candidate)
            fatal_error("Failed to delete object.\n");
        before = candidate;
    }
    return before;
}

// The variables lie in the same block, behind the object. Making and freeing both count with this,
// so that objects.bytes balances.
std::int32_t record_size(const program& prog)
{
    return static_cast<std::int32_t>(sizeof(object) + prog.num_vars * sizeof(svalue));
}

owned_block<char> copy_name(std::string_view name)
{
    owned_block<char> copy{copy_string(name)};
    if (!copy)
        raise_out_of_memory();
    return copy;
}

} // namespace

object& new_object_record(std::string_view name, program& prog)
{
    // Owned until the record exists, so the name is freed again if allocating the record raises.
    // The counts change only after that.
    owned_block<char> own_name = copy_name(name);
    object& ob = *new (allocate_block_or_raise(record_size(prog))) object;
    std::fill_n(ob.variables(), prog.num_vars, int_value(0));
    ob.name = own_name.release();
    ob.program = &prog;
    ++objects.count;
    objects.bytes += record_size(prog);
    return ob;
}

void clear_variables(object& ob)
{
    for (svalue& variable : std::span{ob.variables(), ob.program->num_vars})
        release_value(take_value(variable));
}

// Expects an object that has left the list and the name table. It does not release the variables;
// clear_variables is there for that.
void release_object_record(object& ob)
{
    if (ob.interactive)
        fatal_error("Tried to free an interactive object.\n");
    if (ob.swap_num != -1)
        remove_swap_entry(ob);
    --objects.count;
    // Needs num_vars, so it comes before the program's reference is given up.
    objects.bytes -= record_size(*ob.program);
    free_prog(*ob.program, true);

    if (debugging.level > 1)
        write_debug_log("Free object %s\n", ob.c_name());
    // Compares by name, so it must run while the name is still allocated.
    if (lookup_object_name(ob.c_name()) == &ob)
        fatal_error("Freeing object %s but name still in name table", ob.c_name());
    free_block(ob.name);
    free_block(&ob);
}

void enter_object(object& ob)
{
    // The object that was first gets `ob` as its predecessor; `ob` itself is noted with none.
    if (objects.list)
        note_before(*objects.list, &ob);
    note_before(ob, nullptr);
    ob.next_all = std::exchange(objects.list, &ob);
    enter_object_name(ob);
}

// In a list A, B, C, removing B notes A as the predecessor of C and links A to C.
void remove_object(object& ob)
{
    object* const before = object_before(ob);
    ptr32<object>& link = before ? before->next_all : objects.list;
    // Catches a predecessor table that disagrees with the list, before any link changes.
    if (link != &ob)
        fatal_error("Failed to delete object.\n");
    if (objects.next_to_scan == &ob)
        objects.next_to_scan = ob.next_all;
    if (ob.next_all)
        note_before(*ob.next_all, before);
    forget_before(ob);
    link = std::exchange(ob.next_all, nullptr);
    remove_object_name(ob);
}

void change_object_name(object& ob, std::string_view name)
{
    owned_block<char> new_name = copy_name(name);
    // The chain is found by hashing the name, so the object must leave it while ob.name still
    // holds the old text.
    remove_object_name(ob);
    free_block(std::exchange(ob.name, new_name.release()));
    enter_object_name(ob);
}

} // namespace corvane
