// The efuns on mappings that call nothing back.
#include "interpreter/efun_arguments.h"

#include <algorithm>

namespace corvane {
namespace {

/// An array of one value from each entry, which `choose(key, values)` names.
template <typename Chooser>
array& collect(mapping& entries, Chooser choose)
{
    // The removal comes before the size is taken, so that the array gets one place for each entry
    // that the walk visits.
    remove_destructed_from_mapping(entries);
    owned_array collected{allocate(mapping_size(entries))};
    int count = 0;
    walk_mapping_entries(entries, [&](const svalue& key, std::span<svalue> values) {
        collected[count++] = copy_value(choose(key, values));
    });
    return collected.take();
}

mapping& mkmapping(array& keys, std::span<svalue> columns, int size)
{
    owned_value result{mapping_value(allocate_mapping(size, static_cast<int>(columns.size())))};
    // Backwards, so that a key which comes twice keeps its first values.
    for (int row = size - 1; row >= 0; --row) {
        clear_if_destructed(keys[row]);
        // Keys ({1, 2, 1}) with values ({7, 8, 9}): row 2 stores 9 under 1, then row 0 finds the
        // same entry and puts 7 over it.
        svalue* value = insert_mapping_entry(result.get().as_mapping(), keys[row]);
        for (const svalue& column : columns)
            assign_value(*value++, column.as_array()[row]);
    }
    return result.take().as_mapping();
}

} // namespace

svalue* efun_allocate_mapping(svalue* sp)
{
    const int size = int_argument(sp, 1);
    const int width = optional_int_argument(sp, 2, 1);
    if (width < 0)
        raise_bad_argument(2);
    return replace_with(sp, mapping_value(allocate_mapping(size, width)));
}

svalue* efun_mkmapping(svalue* sp)
{
    // The shortest argument sets the number of rows: arrays of 3, 5 and 2 elements give 2, so no
    // row runs past an end.
    int size = max_array_size;
    for (int number = 1; number <= argument_count(); ++number)
        size = std::min<int>(size, array_argument(sp, number).size);
    return replace_with(sp, mapping_value(mkmapping(array_argument(sp, 1), arguments_from(sp, 2), size)));
}

svalue* efun_copy_mapping(svalue* sp)
{
    mapping& entries = mapping_argument(sp, 1);
    remove_destructed_from_mapping(entries);
    return replace_with(sp, mapping_value(copy_mapping(entries)));
}

svalue* efun_m_delete(svalue* sp)
{
    m_delete(mapping_argument(sp, 1), argument(sp, 2));
    // The result is the argument mapping itself, not a copy; its reference moves from the argument
    // slot to the result.
    return replace_with(sp, take_value(argument(sp, 1)));
}

svalue* efun_mapping_contains(svalue* sp)
{
    // The lvalues come first, then the mapping, then the key on top: of 4 arguments, 1 and 2 are
    // lvalues, 3 is the mapping, and width is 2.
    const int width = argument_count() - 2;
    mapping& entries = mapping_argument(sp, width + 1);
    if (entries.num_values != width)
        raise_bad_argument(width + 1);
    for (int number = 1; number <= width; ++number)
        typed_argument(sp, number, T_LVALUE);

    svalue* const values = find_mapping_entry(entries, *sp);
    // For an absent key the loop does not run, and the variables keep what they held.
    for (int column = 0; values && column < width; ++column)
        move_value(argument(sp, column + 1), fetch_value(values[column]));
    return replace_with_truth(sp, values != nullptr);
}

svalue* efun_m_indices(svalue* sp)
{
    return replace_with_array(sp, collect(mapping_argument(sp, 1), [](svalue key, std::span<svalue>) { return key; }));
}

svalue* efun_m_values(svalue* sp)
{
    mapping& entries = mapping_argument(sp, 1);
    // values.front() needs at least one value per entry; of a wider mapping only the first column
    // is returned.
    if (entries.num_values == 0)
        raise_bad_argument(1);
    return replace_with_array(sp, collect(entries, [](svalue, std::span<svalue> values) { return values.front(); }));
}

} // namespace corvane
