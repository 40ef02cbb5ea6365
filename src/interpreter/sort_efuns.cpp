// sort_array: a stable merge sort of a private copy, so that the comparing function can
// neither disturb it nor, by contradicting itself, make it lose an item.
#include "interpreter/callback.h"
#include "interpreter/efun_arguments.h"

#include <algorithm>
#include <vector>

namespace corvane {
namespace {

/// The items stay in their array, which an error then releases as it is; only pointers to them are moved about.
using item_run = std::span<svalue* const>;

bool belongs_behind(svalue& left, svalue& right, const callback& compare)
{
    push_value(fetch_value(left));
    push_value(fetch_value(right));
    const owned_value answer{compare.call(2)};
    return answer.get().type != T_INT || answer.get().payload > 0;
}

void merge_runs(item_run left, item_run right, svalue** merged, const callback& compare)
{
    while (!left.empty() && !right.empty()) {
        item_run& first = belongs_behind(*left.front(), *right.front(), compare) ? right : left;
        *merged++ = first.front();
        first = first.subspan(1);
    }
    std::copy(right.begin(), right.end(), std::copy(left.begin(), left.end(), merged));
}

std::vector<svalue*> sorted_order(array& items, const callback& compare)
{
    const std::size_t size = items.size;
    std::vector<svalue*> order(size);
    std::transform(items.begin(), items.end(), order.begin(), [](svalue& item) { return &item; });

    std::vector<svalue*> merged(size);
    for (std::size_t width = 1; width < size; width *= 2) {
        for (std::size_t start = 0; start < size; start += 2 * width) {
            const item_run pair = item_run{order}.subspan(start, std::min(2 * width, size - start));
            const std::size_t middle = std::min(width, pair.size());
            merge_runs(pair.first(middle), pair.subspan(middle), &merged[start], compare);
        }
        order.swap(merged);
    }
    return order;
}

array& sort_array(array& original, const callback& compare)
{
    clear_destructed_in_array(original);
    const owned_array items{copy_to_array(original.items())};
    // Each item is passed many times, and a shared string is passed without a copy.
    for (svalue& item : items.get()) {
        if (item.type == T_STRING)
            make_string_shared(item);
    }

    const auto order = sorted_order(items.get(), compare);
    array& sorted = allocate(original.size);
    std::transform(order.begin(), order.end(), sorted.begin(), [](svalue* item) { return take_value(*item); });
    return sorted;
}

} // namespace

svalue* efun_sort_array(svalue* sp)
{
    array& items = array_argument(sp, 1);
    const auto compare = callback::without_extra_arguments(sp, "object used by sort_array destructed");
    return replace_with_array(sp, sort_array(items, compare));
}

} // namespace corvane
