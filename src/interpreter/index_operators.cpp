// Items, characters and ranges, as values and as lvalues.
//
// The plain and the protected forms of an lvalue instruction share one function:
// what decides is whether anything can happen to the place before it is used.
#include "interpreter/efun_arguments.h"
#include "interpreter/operators.h"
#include "interpreter/trace.h"
#include "values/lvalue.h"

#include <algorithm>

namespace corvane {
namespace {

// With `end`, index 1 names the last element.
enum class counted_from { start, end };

[[noreturn]] void raise_illegal_index()
{
    raise_runtime_error("Illegal index\n");
}

[[noreturn]] void raise_out_of_bounds()
{
    raise_runtime_error("Index out of bounds\n");
}

[[noreturn]] void raise_illegal_container(const char* use)
{
    print_call_trace();
    raise_runtime_error("%s on illegal type.\n", use);
}

constexpr bool is_sequence(const svalue& value)
{
    return value.type == T_ARRAY || value.type == T_STRING;
}

// A mapping can be indexed only from the start and only if it has a value column; otherwise the
// callers fall through to their illegal container error.
bool has_first_value(const svalue& container, counted_from origin)
{
    return container.type == T_MAPPING && container.as_mapping().num_values > 0 && origin == counted_from::start;
}

std::int64_t length_of(const svalue& sequence)
{
    return sequence.type == T_ARRAY ? sequence.as_array().size : std::ssize(sequence.text());
}

std::int64_t number_index(const svalue& index)
{
    if (index.type != T_INT)
        raise_illegal_index();
    return index.payload;
}

// With length 5, index 1 from the end gives 4, the last position, and index 6 gives -1; the result
// is not checked here.
constexpr std::int64_t position_of(std::int64_t index, counted_from origin, std::int64_t length)
{
    return origin == counted_from::start ? index : length - index;
}

/// The position that `index` names in an array or a string; -1 when it lies outside.
int element_position(const svalue& sequence, const svalue& index, counted_from origin)
{
    // An index below the first legal one, 0 from the start or 1 from the end, raises here, so -1
    // is returned only for an index that is too large.
    if (number_index(index) < (origin == counted_from::start ? 0 : 1))
        raise_illegal_index();
    const std::int64_t length = length_of(sequence);
    const std::int64_t position = position_of(index.payload, origin, length);
    return position >= 0 && position < length ? static_cast<int>(position) : -1;
}

int existing_position(const svalue& sequence, const svalue& index, counted_from origin)
{
    const int position = element_position(sequence, index, origin);
    if (position < 0)
        raise_out_of_bounds();
    return position;
}

// A missing key reads as 0 and is not added. The caller must have checked that `column` is below
// num_values.
svalue mapping_element(mapping& entries, const svalue& key, int column)
{
    svalue* const values = find_mapping_entry(entries, key);
    return values ? fetch_value(values[column]) : zero_svalue;
}

svalue element(const svalue& container, const svalue& index, counted_from origin)
{
    if (has_first_value(container, origin))
        return mapping_element(container.as_mapping(), index, 0);
    if (container.type == T_ARRAY)
        return fetch_value(container.as_array()[existing_position(container, index, origin)]);
    if (container.type != T_STRING)
        raise_illegal_container("(value)Indexing");
    // An index too large for the string gives 0, where an array raises. Bytes are taken as signed,
    // so 0xE9 reads as -23.
    const int position = element_position(container, index, origin);
    return int_value(position < 0 ? 0 : static_cast<signed char>(container.c_str()[position]));
}

// Mapping, key and column lie on the stack in that order. Callers run this first, so that an
// illegal column raises before any entry is inserted.
int column_argument(svalue* sp)
{
    const mapping& entries = mapping_argument(sp, 1);
    const int column = int_argument(sp, 3);
    if (column < 0 || column >= entries.num_values)
        raise_illegal_index();
    return column;
}

/// Whether the lvalue that is being made from `operand`, a container or another lvalue, must be protected.
bool needs_protection(const svalue& operand)
{
    // The result takes the operand's place on the stack. When the operand holds the only
    // reference, the container would go with it and leave the lvalue pointing into freed memory.
    const bool operand_is_last_holder = (operand.type == T_LVALUE && operand.subtype == LVALUE_OWNS_RECORD) ||
                                        (operand.type == T_ARRAY && operand.as_array().ref == 1) ||
                                        (operand.type == T_MAPPING && operand.as_mapping().ref == 1);
    // Writing a trace line runs the catch_tell of whoever reads it.
    return operand_is_last_holder || !uses_lvalue_at_once(machine.program_counter) ||
           (tracing.active_bits & TRACE_INSTRUCTIONS) != 0;
}

/// An lvalue to a slot of `container`, which `operand` is or leads to.
svalue slot_lvalue(svalue& slot, const svalue& container, const svalue& operand)
{
    // A bare lvalue only points into the container and keeps nothing alive; the protected form
    // also holds the container.
    if (!needs_protection(operand))
        return lvalue_to(slot);
    return protect_lvalue(lvalue_to(slot),
                          container.type == T_MAPPING ? guard_mapping(container.as_mapping()) : copy_value(container));
}

/// `part` lies in the slot that `operand` leads to, so whatever keeps that slot alive keeps the part alive.
svalue part_lvalue(svalue part, svalue& operand)
{
    // The operand is moved into the new lvalue, so its hold on the slot passes on instead of being
    // released. needs_protection must look at it before the move.
    return needs_protection(operand) ? protect_lvalue(part, take_value(operand)) : part;
}

svalue element_lvalue(svalue& operand, const svalue& index, counted_from origin)
{
    svalue& container = final_target(operand);
    // Making an lvalue to a missing key adds the entry at once, before anything is assigned.
    if (has_first_value(container, origin))
        return slot_lvalue(*insert_mapping_entry(container.as_mapping(), index), container, operand);
    if (container.type == T_ARRAY)
        return slot_lvalue(container.as_array()[existing_position(container, index, origin)], container, operand);
    // A string that lies on the stack itself is refused; it must be reached through an lvalue.
    // Unlike a read, a position past the end then raises.
    if (container.type != T_STRING || operand.type != T_LVALUE)
        raise_illegal_container("(lvalue)Indexing");
    return part_lvalue(character_lvalue(container, existing_position(container, index, origin)), operand);
}

/// Which of its ends each bound of the running range instruction counts from.
std::pair<counted_from, counted_from> range_origins()
{
    // The range workers serve several instructions each and tell them apart by the opcode in the
    // top frame. The pair holds the origin of the start bound, then that of the end bound.
    switch (machine.control_sp->efun) {
    case OP_NR_RANGE:
    case OP_NR_RANGE_LVALUE:
    case OP_PROTECTED_NR_RANGE_LVALUE:
        return {counted_from::start, counted_from::end};
    case OP_RN_RANGE:
    case OP_RN_RANGE_LVALUE:
    case OP_PROTECTED_RN_RANGE_LVALUE:
        return {counted_from::end, counted_from::start};
    case OP_RR_RANGE:
    case OP_RR_RANGE_LVALUE:
    case OP_PROTECTED_RR_RANGE_LVALUE:
        return {counted_from::end, counted_from::end};
    default:
        return {counted_from::start, counted_from::start};
    }
}

svalue& range_holder(svalue& lvalue)
{
    svalue& holder = final_target(lvalue);
    if (!is_sequence(holder))
        raise_illegal_container("(lvalue)range lvalue");
    return holder;
}

// A bound may equal `length`, which allows an empty range at the very end. Anything outside
// raises, while operator_range cuts its bounds to fit.
int range_bound(std::int64_t position, std::int64_t length)
{
    if (position < 0 || position > length)
        raise_out_of_bounds();
    return static_cast<int>(position);
}

} // namespace

svalue* operator_index(svalue* sp)
{
    return replace_with(sp, element(sp[-1], sp[0], counted_from::start));
}

svalue* operator_rindex(svalue* sp)
{
    return replace_with(sp, element(sp[-1], sp[0], counted_from::end));
}

svalue* operator_map_index(svalue* sp)
{
    const int column = column_argument(sp);
    return replace_with(sp, mapping_element(sp[-2].as_mapping(), sp[-1], column));
}

svalue* operator_push_indexed_lvalue(svalue* sp)
{
    return replace_with(sp, element_lvalue(sp[-1], sp[0], counted_from::start));
}

svalue* operator_push_rindexed_lvalue(svalue* sp)
{
    return replace_with(sp, element_lvalue(sp[-1], sp[0], counted_from::end));
}

svalue* operator_push_indexed_map_lvalue(svalue* sp)
{
    const int column = column_argument(sp);
    return replace_with(sp, slot_lvalue(insert_mapping_entry(sp[-2].as_mapping(), sp[-1])[column], sp[-2], sp[-2]));
}

// The lvalue is on top and the index below it, the reverse of operator_push_indexed_lvalue.
svalue* operator_index_lvalue(svalue* sp)
{
    return replace_with(sp, element_lvalue(sp[0], sp[-1], counted_from::start));
}

svalue* operator_rindex_lvalue(svalue* sp)
{
    return replace_with(sp, element_lvalue(sp[0], sp[-1], counted_from::end));
}

svalue* operator_range(svalue* sp)
{
    const svalue& sequence = sp[-2];
    if (sp[-1].type != T_INT)
        raise_runtime_error("Bad type of start interval to [ .. ] range.\n");
    if (sp[0].type != T_INT)
        raise_runtime_error("Bad type of end interval to [ .. ] range.\n");
    if (!is_sequence(sequence))
        raise_runtime_error("Bad argument to [ .. ] range operand.\n");

    const auto [start_origin, end_origin] = range_origins();
    const std::int64_t length = length_of(sequence);
    // `end` is exclusive, hence the + 1. With length 5, bounds 1 and 2 from the start give 1 and
    // 3; bounds 2 and 1 from the end give 3 and 5, the last two elements. Keeping `end` at or
    // above `start` makes a reversed range such as 3 to 1 empty.
    const auto start = std::clamp<std::int64_t>(position_of(sp[-1].payload, start_origin, length), 0, length);
    const auto end = std::clamp<std::int64_t>(position_of(sp[0].payload, end_origin, length) + 1, start, length);
    if (sequence.type == T_STRING)
        return replace_with_string(sp, sequence.text().substr(start, end - start));
    return replace_with_array(
        sp, copy_array_range(sequence.as_array(), static_cast<int>(start), static_cast<int>(end) - 1));
}

svalue* operator_range_lvalue(svalue* sp)
{
    svalue& holder = range_holder(*sp);
    const auto [start_origin, end_origin] = range_origins();
    const std::int64_t length = length_of(holder);
    // The stack holds start, end and, on top, the lvalue. As `end` is exclusive, an end index of
    // -1 from the start gives 0 and is accepted, while 0 from the end gives length + 1 and raises.
    const int end = range_bound(position_of(number_index(sp[-1]), end_origin, length) + 1, length);
    const int start = range_bound(position_of(number_index(sp[-2]), start_origin, length), length);
    return replace_with(sp, part_lvalue(range_lvalue(holder, start, end), *sp));
}

svalue* operator_extract_lvalue(svalue* sp)
{
    svalue& holder = range_holder(*sp);
    const std::int64_t length = length_of(holder);
    const std::int64_t index = number_index(sp[-1]);
    // A negative index counts back from the end: with length 5, -2 gives 3, so the range covers
    // the last two elements, and -6 gives -1 and raises.
    const int start = range_bound(index < 0 ? index + length : index, length);
    return replace_with(sp, part_lvalue(range_lvalue(holder, start, static_cast<int>(length)), *sp));
}

} // namespace corvane
