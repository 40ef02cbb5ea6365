/*
 * Computes the operators for operands of mixed or compound types, and builds array and mapping
 * literals. Arithmetic tries numbers first, then addition of arrays, mappings and texts, then the
 * set operations; comparisons reduce to equality or to the sign of an ordering. The result is
 * complete before the operands are replaced, so an error on the way leaves them to the stack. The
 * literal builders take no stack pointer but work on value_stack_top directly.
 */
#include "interpreter/operators.h"

#include "interpreter/efun_arguments.h"
#include "values/alist.h"
#include "values/scalar_text.h"

#include <algorithm>
#include <optional>

namespace corvane {
namespace {

constexpr bool is_numeric(const svalue& value)
{
    return value.type == T_INT || value.type == T_FLOAT;
}

double numeric_value(const svalue& value)
{
    return value.type == T_INT ? value.payload : value.as_double();
}

// Must run before calculate(), which divides without a test. The other operations accept 0 on the
// right, so the instruction is checked too.
void check_divisor(instruction operation, const svalue& divisor)
{
    if (divisor.payload == 0 && operation == OP_DIVIDE)
        raise_runtime_error("Division by zero\n");
    if (divisor.payload == 0 && operation == OP_MODULO)
        raise_runtime_error("Modulus by zero.\n");
}

// The remaining operators need integers on both sides: 7.5 % 2 is a bad argument 1.
constexpr bool takes_floats(instruction operation)
{
    return operation == OP_ADD || operation == OP_SUBTRACT || operation == OP_MULTIPLY || operation == OP_DIVIDE;
}

// Two numbers do not get here, since arithmetic() has dealt with them; of the operands left for
// concatenate() at least one must be a string. 1 + "a" gives "1a".
svalue add(const svalue& left, const svalue& right)
{
    if (left.type == T_ARRAY && right.type == T_ARRAY)
        return array_value(add_array(left.as_array(), right.as_array()));
    if (left.type == T_MAPPING && right.type == T_MAPPING) {
        // Purges both operands themselves, not copies, so that the merge does not carry over keys
        // whose objects are destructed.
        remove_destructed_from_mapping(left.as_mapping());
        remove_destructed_from_mapping(right.as_mapping());
        return mapping_value(merge_mappings(left.as_mapping(), right.as_mapping()));
    }
    const svalue text = concatenate(left, right);
    if (text.type == T_INVALID)
        raise_runtime_error("Bad type of arg to '+'\n");
    return text;
}

/// The operators of arrays and mappings that take one from, or cut it with, another.
std::optional<svalue> set_operation(instruction operation, const svalue& left, const svalue& right)
{
    if (left.type == T_ARRAY && right.type == T_ARRAY && operation == OP_SUBTRACT)
        return array_value(array_difference(left.as_array(), right.as_array()));
    if (left.type == T_ARRAY && right.type == T_ARRAY && operation == OP_AND)
        return array_value(array_intersection(left.as_array(), right.as_array()));
    // Only a mapping without values, which is a plain set of keys, can be subtracted from another.
    if (left.type == T_MAPPING && right.type == T_MAPPING && operation == OP_SUBTRACT &&
        right.as_mapping().num_values == 0)
        return mapping_value(mapping_difference(left.as_mapping(), right.as_mapping()));
    return std::nullopt;
}

svalue arithmetic(instruction operation, const svalue& left, const svalue& right)
{
    const bool left_fits = takes_floats(operation) ? is_numeric(left) : left.type == T_INT;
    const bool right_fits = takes_floats(operation) ? is_numeric(right) : right.type == T_INT;
    if (left_fits && right_fits) {
        check_divisor(operation, right);
        // Two integers stay integers; as soon as one side is a float, both are widened, so 7 / 2.0
        // is computed as 7.0 / 2.0 and gives 3.5.
        if (left.type == T_INT && right.type == T_INT)
            return int_value(calculate(operation, left.payload, right.payload));
        return calculate(operation, numeric_value(left), numeric_value(right));
    }
    if (operation == OP_ADD)
        return add(left, right);
    if (const auto result = set_operation(operation, left, right))
        return *result;
    // Blames the right operand only when the left one was a fitting number: 1 - "a" names argument
    // 2, "a" - "b" argument 1.
    raise_bad_argument(left_fits ? 2 : 1);
}

/// The difference of the first two bytes that differ; 0 for equal texts.
int text_difference(const svalue& left, const svalue& right)
{
    // Unsigned, so that bytes above 127 sort after ASCII. The terminator takes part in the
    // comparison: "ab" against "abc" gives 0 - 99, so the shorter text comes first.
    const auto* first = reinterpret_cast<const unsigned char*>(left.c_str());
    const auto* second = reinterpret_cast<const unsigned char*>(right.c_str());
    for (; *first == *second && *first != '\0'; ++first)
        ++second;
    return *first - *second;
}

// Compares instead of subtracting, since the difference of two distant integers could overflow and
// turn the sign round.
template <typename T>
int three_way(T left, T right)
{
    return (left > right) - (left < right);
}

/// Below, at or above 0 as `left` is below, at or above `right`.
int order_of(const svalue& left, const svalue& right)
{
    if (left.type == T_INT && right.type == T_INT)
        return three_way(left.payload, right.payload);
    if (left.type == T_STRING && right.type == T_STRING)
        return text_difference(left, right);
    if (left.type == T_FLOAT && right.type == T_FLOAT)
        return three_way(left.as_double(), right.as_double());
    if (left.type == T_CLOSURE || right.type == T_CLOSURE)
        raise_bad_argument(left.type == T_CLOSURE ? 1 : 2);
    raise_runtime_error("Arguments to %s don't match\n", instruction_name(machine.control_sp->efun));
}

// Nonzero means different, but not necessarily 1: for strings the byte difference itself becomes
// the operator's result, so "a" != "c" leaves -2 on the stack.
int difference_of(const svalue& left, const svalue& right)
{
    if (left.type == T_STRING && right.type == T_STRING)
        return text_difference(left, right);
    if (left.type == T_LVALUE && right.type == T_LVALUE)
        raise_runtime_error("Reference passed to !=\n");
    if (left.type == T_INVALID && right.type == T_INVALID)
        fatal_error("Illegal type to !=\n");
    return !values_equal(left, right);
}

int compare(instruction operation, const svalue& left, const svalue& right)
{
    switch (operation) {
    case OP_EQ:
        return values_equal(left, right);
    case OP_NE:
        return difference_of(left, right);
    case OP_LT:
        return order_of(left, right) < 0;
    case OP_GT:
        return order_of(left, right) > 0;
    case OP_LE:
        return order_of(left, right) <= 0;
    // Reached for OP_GE, the one comparison without a case of its own.
    default:
        return order_of(left, right) >= 0;
    }
}

} // namespace

svalue calculate(instruction operation, double left, double right)
{
    switch (operation) {
    case OP_ADD:
        return float_value(left + right);
    case OP_SUBTRACT:
        return float_value(left - right);
    case OP_MULTIPLY:
        return float_value(left * right);
    default:
        return float_value(left / right);
    }
}

svalue concatenate(const svalue& left, const svalue& right)
{
    // Returns a default svalue, which callers recognise by T_INVALID, so that each can raise its
    // own error. The operands are only read.
    if (!(left.type == T_STRING || is_numeric(left)) || !(right.type == T_STRING || is_numeric(right)))
        return {};
    return new_string_value(scalar_text{left}.view(), scalar_text{right}.view());
}

svalue* operator_arithmetic(svalue* sp)
{
    return replace_with(sp, arithmetic(machine.control_sp->efun, sp[-1], sp[0]));
}

svalue* operator_comparison(svalue* sp)
{
    return replace_with_int(sp, compare(machine.control_sp->efun, sp[-1], sp[0]));
}

svalue* operator_complement(svalue* sp)
{
    if (sp->type != T_INT)
        raise_runtime_error("Bad argument to ~\n");
    return replace_with_int(sp, ~sp->payload);
}

void make_array_literal(int size)
{
    svalue* const first = value_stack_top.sp - size + 1;
    // First all that can raise, while the stack still owns the items.
    for (svalue& item : std::span{first, value_stack_top.sp + 1}) {
        if (is_transient(item))
            item = place_value(take_value(item));
    }
    array& items = allocate(size);
    // The items move into the array bit by bit without new references. Lowering the stack top to
    // `first` in the next statement makes the array their only owner. With size 0, `first` is one
    // above the top, so the empty array is simply pushed.
    std::copy_n(first, size, items.begin());
    *(value_stack_top.sp = first) = array_value(items);
}

void make_mapping_literal(int size, int width)
{
    // Each key takes width + 1 slots: for 2 keys with 3 values that is 8, so `first` is 7 below
    // the top and the second key lies at first + 4.
    svalue* const first = value_stack_top.sp - size * (width + 1) + 1;
    // Held by an owner because inserting a key can raise, and the mapping is not on the stack yet.
    owned_value result{mapping_value(allocate_mapping(size, width))};
    for (svalue* key = first; key <= value_stack_top.sp; key += width + 1) {
        svalue* const values = insert_mapping_entry(result.get().as_mapping(), *key);
        for (int column = 0; column < width; ++column)
            move_value(values[column], take_value(key[1 + column]));
    }
    // The values have been taken out of their slots by now, so what this still has to release are
    // the keys.
    pop_values_above(first - 1);
    push_value(result.take());
}

} // namespace corvane
