/*
 * Makes, copies, joins and shrinks arrays, and keeps the books on them. A non-empty array is
 * entered in the accounts by allocate and leaves them in discard_array_block. In between, a change
 * of size or owner must adjust the totals in `arrays` and the owner's item count to match, or the
 * later subtraction will not cancel the entry.
 */
#include "values/array.h"

#include "values/object_record.h"
#include "values/runtime_error.h"
#include "values/wrapping.h"

#include <algorithm>

namespace corvane {
namespace {

void charge_items(wizlist_entry* owner, int count)
{
    if (owner)
        owner->array_elements = wrapping_add(owner->array_elements, count);
}

void account_for_items(const array& items, int count)
{
    arrays.memory = wrapping_add(arrays.memory, count * static_cast<int>(sizeof(svalue)));
    charge_items(items.owner, count);
}

/// Fills the slots from `target` on, and returns the next. Items that nobody else can see are moved.
svalue* append_items(svalue* target, array& source, bool may_move)
{
    for (svalue& item : source) {
        if (item.type == T_OBJECT)
            clear_if_destructed(item);
        *target++ = may_move ? take_value(item) : copy_value(item);
    }
    return target;
}

} // namespace

array& allocate(std::int64_t size)
{
    // Size 0 is served by the shared empty_array, which is not entered in the accounts here.
    if (size == 0)
        return empty_array;
    if (size < 0 || size > max_array_size)
        raise_runtime_error("Illegal array size: %d.\n", static_cast<int>(size));

    auto& items = *static_cast<array*>(allocate_block_or_raise(sizeof(array) + size * sizeof(svalue)));
    items = {static_cast<std::int16_t>(size), 1, this_job.current_object ? this_job.current_object->uid : nullptr};
    // With 0 in each slot, an array that is only partly filled can be released if a later step
    // raises.
    std::fill(items.begin(), items.end(), int_value(0));
    enter_array_in_accounts(items);
    return items;
}

// Frees only the block: references held by the items must have been dealt with before. The
// accounts come first because they read the size and owner from it.
void discard_array_block(array& items)
{
    --arrays.count;
    arrays.memory = wrapping_subtract(arrays.memory, sizeof(array));
    account_for_items(items, -items.size);
    free_block(&items);
}

array& copy_to_array(std::span<const svalue> values)
{
    owned_array result{allocate(std::ssize(values))};
    svalue* target = result.get().begin();
    for (const svalue& value : values)
        *target++ = copy_value(value);
    return result.take();
}

array& copy_array_range(array& items, int from, int to)
{
    // Both ends are inclusive. With 5 items, -2 to 9 becomes 0 to 4, and an empty array gives to =
    // -1, hence empty_array.
    from = std::max(from, 0);
    to = std::min(to, items.size - 1);
    return to < from ? empty_array : copy_to_array(items.items().subspan(from, to - from + 1));
}

array& array_of_objects(std::span<object* const> objects)
{
    array& items = allocate(std::ssize(objects));
    std::transform(objects.begin(), objects.end(), items.begin(), new_object_value);
    return items;
}

array& truncate_array(array& items, int size)
{
    // Of 10 items, cutting to 6 shrinks in place, while cutting to 5 moves them to a smaller
    // block. In place, the dropped slots are not released, so they must hold nothing that is
    // counted.
    if (size > items.size / 2) {
        account_for_items(items, size - items.size);
        items.size = static_cast<std::int16_t>(size);
        return items;
    }
    const owned_array old{items};
    array& smaller = allocate(size);
    std::swap_ranges(smaller.begin(), smaller.end(), items.begin());
    return smaller;
}

void clear_destructed_in_array(array& items)
{
    for (svalue& item : items) {
        if (item.type == T_OBJECT)
            clear_if_destructed(item);
    }
}

void charge_array_to(array& items, wizlist_entry* owner)
{
    // The empty array is shared, so it must not take on an owner.
    if (items.size == 0)
        return;
    charge_items(items.owner, -items.size);
    charge_items(owner, items.size);
    items.owner = owner;
}

void clear_array_totals()
{
    arrays.count = 0;
    arrays.memory = 0;
}

void enter_array_in_accounts(const array& items)
{
    ++arrays.count;
    arrays.memory = wrapping_add(arrays.memory, sizeof(array));
    account_for_items(items, items.size);
}

array& add_array(array& left, array& right)
{
    owned_array sum{allocate(left.size + right.size)};
    // The right operand may hold the left one, whose items must then stay where they are. Once the right is copied
    // its references count, and nothing that can fail comes after the left gives its items away.
    append_items(sum.get().begin() + left.size, right, right.ref == 1 && &left != &right);
    // An array added to itself is copied both times, since each item is needed twice.
    append_items(sum.get().begin(), left, left.ref == 1 && &left != &right);
    return sum.take();
}

} // namespace corvane
