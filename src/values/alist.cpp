#include "values/alist.h"

#include "values/bulk_work.h"
#include "values/gc_services.h"
#include "values/mapping_parts.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace corvane {
namespace {

/// A place in the alist order. Two keys are equal when their ranks are.
using alist_rank = std::int64_t;

struct alist_placement {
    /// The string that alist_search last placed. Its address, and so its place, must last until the game has inserted
    /// it.
    shared_string last_placed_string;
};
alist_placement placement;

/// `key` is no reference and, if it is a string, a shared one.
alist_rank rank_of(svalue key)
{
    constexpr alist_rank half_word = 0x10000;
    return (key.payload * half_word + key.type) * half_word + (key_value(key).subtype - INT16_MIN);
}

/// The rank of an item, which becomes a shared string if it is any string.
alist_rank rank_in_place(svalue& item)
{
    if (item.type == T_STRING && item.subtype != STR_SHARED)
        make_string_shared(item);
    return rank_of(item);
}

/// The rank of a value that is only looked for; none for a text that is no shared string, and so no key anywhere.
std::optional<alist_rank> rank_if_known(const svalue& key)
{
    if (key.type != T_STRING || key.subtype == STR_SHARED)
        return rank_of(key);
    const shared_string string = find_shared_string(key.text());
    return string ? std::optional{rank_of(shared_string_value(string))} : std::nullopt;
}

int position_of(alist_rank rank, array& keys)
{
    // The game may pass keys that are not in order, which the standard searches forbid.
    int low = 0;
    for (int high = keys.size; low < high;) {
        const int middle = (low + high) / 2;
        if (rank_in_place(keys[middle]) < rank)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

struct ranked_key {
    alist_rank rank;
    int index;
};

/// Sorts with a heap whose holes sink to the bottom. Which of two equal keys comes first follows from that.
class key_heap {
public:
    void add(ranked_key key)
    {
        std::size_t slot = slots_.size();
        slots_.emplace_back();
        for (; slot > root && slots_[slot / 2]->rank > key.rank; slot /= 2)
            slots_[slot] = slots_[slot / 2];
        slots_[slot] = key;
    }

    ranked_key take_least()
    {
        const ranked_key least = *slots_[root];
        std::size_t hole = root;
        for (std::size_t child = 0; (child = lesser_child(hole)) != no_slot; hole = child)
            slots_[hole] = slots_[child];
        slots_[hole].reset();
        return least;
    }

private:
    static constexpr std::size_t no_slot = 0;
    static constexpr std::size_t root = 1;

    bool is_filled(std::size_t slot) const { return slot < slots_.size() && slots_[slot]; }

    std::size_t lesser_child(std::size_t parent) const
    {
        const std::size_t left = 2 * parent;
        const std::size_t right = left + 1;
        if (!is_filled(right))
            return is_filled(left) ? left : no_slot;
        return is_filled(left) && slots_[left]->rank <= slots_[right]->rank ? left : right;
    }

    std::vector<std::optional<ranked_key>> slots_{std::nullopt}; ///< slot 0 stays empty
};

/// Destructed objects among the keys become 0 first.
std::vector<ranked_key> keys_in_order(array& keys)
{
    clear_destructed_in_array(keys);
    pay_for(keys.size, work_rate::items_arranged);
    key_heap heap;
    for (int index = 0; index < keys.size; ++index)
        heap.add({rank_in_place(keys[index]), index});
    std::vector<ranked_key> ordered(keys.size);
    std::generate(ordered.begin(), ordered.end(), [&] { return heap.take_least(); });
    return ordered;
}

array& permuted(array& items, std::span<const ranked_key> order)
{
    owned_array result{allocate(items.size)};
    for (int index = 0; index < items.size; ++index)
        result[index] = fetch_value(items[order[index].index]);
    return result.take();
}

/// A copy of `column` with `value` at `position`, where it replaces an item or makes the rest move up.
array& with_item(array& column, int position, const svalue& value, bool replaces)
{
    const int shift = replaces ? 0 : 1;
    owned_array result{allocate(column.size + shift)};
    for (int index = 0; index < result.get().size; ++index)
        result[index] = copy_value(index == position ? value : column[index < position ? index : index - shift]);
    return result.take();
}

template <typename Test>
array& items_without(array& items, Test is_unwanted)
{
    owned_array result{allocate(items.size)};
    int count = 0;
    for (const svalue& item : items) {
        if (!is_unwanted(item))
            result[count++] = copy_value(item);
    }
    return truncate_array(result.take(), count);
}

} // namespace

array& order_alist(std::span<svalue> columns)
{
    const auto order = keys_in_order(columns.front().as_array());
    owned_array alist{allocate(std::ssize(columns))};
    for (int column = 0; column < alist.get().size; ++column)
        alist[column] = array_value(permuted(columns[column].as_array(), order));
    return alist.take();
}

int alist_search(const svalue& key, array& keys)
{
    owned_value placed{copy_value(key)};
    const alist_rank rank = rank_in_place(placed.get());
    if (placed.get().type == T_STRING) {
        if (const shared_string previous = std::exchange(placement.last_placed_string, placed.take().as_shared()))
            release_shared_string(previous);
    }
    return position_of(rank, keys);
}

int assoc(const svalue& key, array& keys)
{
    if (key.type == T_LVALUE)
        return assoc(owned_value{copy_value(key)}.get(), keys);
    const auto rank = rank_if_known(key);
    if (!rank)
        return -1;
    const int position = position_of(*rank, keys);
    return position < keys.size && rank_in_place(keys[position]) == *rank ? position : -1;
}

array& insert_alist(std::span<const svalue> row, std::span<svalue> columns)
{
    array& keys = columns.front().as_array();
    owned_value key{copy_value(row.front())};
    const alist_rank rank = rank_in_place(key.get());
    const int position = position_of(rank, keys);
    const bool is_present = position < keys.size && rank_in_place(keys[position]) == rank;

    owned_array alist{allocate(std::ssize(columns))};
    for (int column = 0; column < alist.get().size; ++column) {
        const svalue& value = column == 0 ? key.get() : row[column];
        alist[column] = array_value(with_item(columns[column].as_array(), position, value, is_present));
    }
    return alist.take();
}

array& intersect_alist(array& left, array& right)
{
    owned_array common{allocate(std::min(left.size, right.size))};
    int count = 0;
    for (svalue *ours = left.begin(), *theirs = right.begin(); ours != left.end() && theirs != right.end();) {
        const alist_rank our_rank = rank_in_place(*ours);
        const alist_rank their_rank = rank_in_place(*theirs);
        if (our_rank == their_rank)
            common[count++] = copy_value(*ours);
        if (our_rank <= their_rank)
            ++ours;
        if (their_rank <= our_rank)
            ++theirs;
    }
    return truncate_array(common.take(), count);
}

array& array_intersection(array& left, array& right)
{
    const owned_array ordered_left{permuted(left, keys_in_order(left))};
    const owned_array ordered_right{permuted(right, keys_in_order(right))};
    return intersect_alist(ordered_left.get(), ordered_right.get());
}

array& array_difference(array& left, array& right)
{
    clear_destructed_in_array(left);
    clear_destructed_in_array(right);

    // Taking out one item is by far the commonest case, and needs no order.
    if (right.size == 1) {
        const svalue& unwanted = right[0];
        return items_without(left, [&](const svalue& item) {
            if (item.type == T_STRING && unwanted.type == T_STRING)
                return item.text() == unwanted.text();
            return rank_of(item) == rank_of(unwanted);
        });
    }

    std::vector<alist_rank> unwanted(right.size);
    std::transform(right.begin(), right.end(), unwanted.begin(), rank_in_place);
    pay_for(unwanted.size(), work_rate::items_arranged);
    std::sort(unwanted.begin(), unwanted.end());
    return items_without(left, [&](const svalue& item) {
        const auto rank = rank_if_known(item);
        return rank && std::binary_search(unwanted.begin(), unwanted.end(), *rank);
    });
}

void reset_alist_placement()
{
    placement = {};
}

void alist_gc_count_refs()
{
    gc_count_string(placement.last_placed_string);
}

} // namespace corvane
