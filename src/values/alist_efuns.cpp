// The efuns on association lists. Most take a table either as one alist or as its columns, one argument each.
#include "interpreter/efun_arguments.h"
#include "values/alist.h"

#include <algorithm>

namespace corvane {
namespace {

/// Anything else is taken for a plain array of keys.
bool looks_like_alist(array& items)
{
    return items.size > 0 && items[0].type == T_ARRAY;
}

/// The index of the first of `columns` that is no array of the size of the first, or their number.
int first_bad_column(std::span<svalue> columns)
{
    const auto bad = std::find_if(columns.begin(), columns.end(), [&](const svalue& column) {
        return column.type != T_ARRAY || column.as_array().size != columns.front().as_array().size;
    });
    return static_cast<int>(bad - columns.begin());
}

bool are_columns(std::span<svalue> columns)
{
    return first_bad_column(columns) == std::ssize(columns);
}

/// Ends assoc with the item of `data` that belongs to the key, or else with the argument `default_number`, if given.
svalue* replace_with_associated(svalue* sp, array& keys, array& data, int default_number)
{
    if (argument_count() > default_number)
        raise_runtime_error("too many args to efun assoc\n");
    const int index = assoc(argument(sp, 1), keys);
    if (index >= 0)
        return replace_with(sp, fetch_value(data[index]));
    return replace_with(sp, copy_value(argument_count() == default_number ? *sp : zero_svalue));
}

} // namespace

svalue* efun_order_alist(svalue* sp)
{
    array& first = array_argument(sp, 1);
    const auto columns = argument_count() == 1 && looks_like_alist(first) ? first.items() : arguments_from(sp, 1);
    if (!are_columns(columns))
        raise_runtime_error("bad data array %d in call to order_alist\n", first_bad_column(columns));
    return replace_with_array(sp, order_alist(columns));
}

svalue* efun_assoc(svalue* sp)
{
    array& table = array_argument(sp, 2);
    if (looks_like_alist(table)) {
        if (table.size < 2 || !are_columns(table.items().first(2)))
            raise_bad_argument(2);
        return replace_with_associated(sp, table[0].as_array(), table[1].as_array(), 3);
    }
    if (argument_count() == 2)
        return replace_with_int(sp, assoc(argument(sp, 1), table));

    array& data = array_argument(sp, 3);
    if (data.size != table.size)
        raise_bad_argument(3);
    return replace_with_associated(sp, table, data, 4);
}

svalue* efun_insert_alist(svalue* sp)
{
    const int last = argument_count();
    array& table = array_argument(sp, last);
    const auto columns = looks_like_alist(table) ? table.items() : arguments_from(sp, last);
    if (!are_columns(columns))
        raise_bad_argument(last);

    const svalue& first = argument(sp, 1);
    if (last == 2 && first.type != T_ARRAY)
        return replace_with_int(sp, alist_search(first, columns.front().as_array()));

    const auto row = last == 2 ? first.as_array().items() : arguments_from(sp, 1).first(last - 1);
    if (row.size() != columns.size())
        raise_bad_argument(1);
    return replace_with_array(sp, insert_alist(row, columns));
}

svalue* efun_intersect_alist(svalue* sp)
{
    array& left = array_argument(sp, 1);
    return replace_with_array(sp, intersect_alist(left, array_argument(sp, 2)));
}

} // namespace corvane
