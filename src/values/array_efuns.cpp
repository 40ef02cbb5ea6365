// Making, splitting, joining and turning arrays.
#include "interpreter/efun_arguments.h"
#include "values/bulk_work.h"
#include "values/explode.h"

#include <algorithm>

namespace corvane {
namespace {

/// Rows count up to the first item that is none, and no row gives more than the rows before it did.
array& transpose_array(array& rows, int width)
{
    // The charge covers the full rectangle, though short rows may end the copying earlier.
    pay_for(static_cast<std::size_t>(width) * rows.size, work_rate::items_visited);
    // Held by an owned_array because the allocations below can raise, and the columns made so far
    // must then be released.
    owned_array columns{allocate(width)};
    for (svalue& column : columns.get())
        column = array_value(allocate(rows.size));

    for (int row = 0; row < rows.size && rows[row].type == T_ARRAY; ++row) {
        array& items = rows[row].as_array();
        // With a first row of 3 items and a second of 1, width drops to 1 here: later rows give at
        // most their first item, and the other columns keep the zeros from allocate.
        width = std::min<int>(width, items.size);
        for (int column = 0; column < width; ++column)
            columns[column].as_array()[row] = fetch_value(items[column]);
    }
    return columns.take();
}

} // namespace

svalue* efun_allocate(svalue* sp)
{
    return replace_with_array(sp, allocate(int_argument(sp, 1)));
}

svalue* efun_explode(svalue* sp)
{
    const auto text = string_argument(sp, 1);
    return replace_with_array(sp, explode(text, string_argument(sp, 2)));
}

svalue* efun_implode(svalue* sp)
{
    array& items = array_argument(sp, 1);
    const auto separator = string_argument(sp, 2);
    clear_destructed_in_array(items);
    return replace_with(sp, implode(items, separator));
}

svalue* efun_transpose_array(svalue* sp)
{
    array& rows = array_argument(sp, 1);
    // An empty array is its own transpose; rows[0] below needs at least one item.
    if (rows.size == 0)
        return sp;
    if (rows[0].type != T_ARRAY)
        raise_bad_argument(1);
    return replace_with_array(sp, transpose_array(rows, rows[0].as_array().size));
}

} // namespace corvane
