// Assignment in all its forms. The lvalue is on top of the stack, and the value, if there is one, below it.
#include "interpreter/efun_arguments.h"
#include "interpreter/operators.h"
#include "values/alist.h"
#include "values/lvalue.h"

namespace corvane {
namespace {

[[noreturn]] void raise_bad_side(const char* side)
{
    raise_runtime_error("Bad %s type to %s.\n", side, instruction_name(machine.control_sp->efun));
}

/// The operator within a compound assignment.
constexpr instruction operation_of(instruction assignment)
{
    constexpr instruction operations[] = {OP_ADD, OP_ADD, OP_SUBTRACT, OP_DIVIDE, OP_MULTIPLY, OP_MODULO,
                                          OP_AND, OP_OR,  OP_XOR,      OP_LSH,    OP_RSH};
    static_assert(std::size(operations) == OP_RSH_EQ - OP_VOID_ADD_EQ + 1);
    return operations[assignment - OP_VOID_ADD_EQ];
}

constexpr bool accepts_target(instruction operation, const svalue& target)
{
    const bool adds_or_subtracts = operation == OP_ADD || operation == OP_SUBTRACT;
    switch (target.type) {
    case T_INT:
        return true;
    case T_FLOAT:
        return adds_or_subtracts || operation == OP_MULTIPLY || operation == OP_DIVIDE;
    case T_STRING:
        return operation == OP_ADD;
    case T_ARRAY:
        return adds_or_subtracts || operation == OP_AND;
    default:
        return adds_or_subtracts && (target.type == T_MAPPING || is_character(target));
    }
}

void check_operands(instruction operation, const svalue& target, const svalue& right)
{
    if (!accepts_target(operation, target)) {
        if (operation == OP_ADD)
            raise_runtime_error("Bad type to lhs +=\n");
        raise_bad_side("left");
    }
    const value_type left_type = is_character(target) ? T_INT : target.type;
    if (right.type != left_type && !(left_type == T_STRING && (right.type == T_INT || right.type == T_FLOAT))) {
        if (operation == OP_ADD && target.type == T_INT)
            raise_runtime_error("Bad type number to rhs +=.\n");
        if (operation == OP_ADD && target.type == T_STRING)
            raise_runtime_error("Bad type to rhs +=.\n");
        raise_bad_side("right");
    }
    if ((operation == OP_DIVIDE || operation == OP_MODULO) && right.payload == 0)
        raise_runtime_error("Division by 0\n");
}

/// Returns the new character, as a signed number.
svalue add_to_character(svalue& character, std::int32_t delta)
{
    const svalue sum = int_value(static_cast<signed char>(wrapping_add(read_part(character).payload, delta)));
    assign_to_part(character, sum);
    return sum;
}

array& combine_arrays(instruction operation, array& left, array& right)
{
    if (operation == OP_ADD)
        return add_array(left, right);
    return operation == OP_SUBTRACT ? array_difference(left, right) : array_intersection(left, right);
}

/// The new value of a target that is replaced rather than changed.
svalue combine(instruction operation, const svalue& left, const svalue& right)
{
    switch (left.type) {
    case T_INT:
        return int_value(calculate(operation, left.payload, right.payload));
    case T_FLOAT:
        return calculate(operation, left.as_double(), right.as_double());
    case T_STRING:
        return concatenate(left, right);
    default:
        return array_value(combine_arrays(operation, left.as_array(), right.as_array()));
    }
}

/// Changes the mapping itself, for all its holders, and returns one more reference to it.
svalue update_mapping(instruction operation, const svalue& target, mapping& right)
{
    // The change may free the very place that holds the mapping.
    owned_value held{copy_value(target)};
    if (operation == OP_ADD)
        merge_mapping_into(held.get().as_mapping(), right);
    else if (right.num_values == 0)
        delete_mapping_keys(held.get().as_mapping(), right);
    else
        raise_bad_side("right");
    return held.take();
}

} // namespace

svalue* operator_assign(svalue* sp)
{
    // A constant string or a reference may depend on the old value, and is about to outlive it.
    sp[-1] = place_value(take_value(sp[-1]));
    assign_value(*sp, sp[-1]);
    pop_value();
    return value_stack_top.sp;
}

svalue* operator_void_assign(svalue* sp)
{
    move_value(*sp, take_value(sp[-1]));
    return drop_arguments(sp);
}

svalue* operator_compound_assignment(svalue* sp)
{
    const bool leaves_value = machine.control_sp->efun != OP_VOID_ADD_EQ;
    const instruction operation = operation_of(machine.control_sp->efun);
    svalue& target = final_target(*sp);
    const svalue& right = sp[-1];
    check_operands(operation, target, right);

    if (is_character(target)) {
        push_value(add_to_character(target, operation == OP_ADD ? right.payload : wrapping_negate(right.payload)));
    } else if (target.type == T_MAPPING) {
        push_value(update_mapping(operation, target, right.as_mapping()));
    } else {
        // The old value may be all that keeps the target alive, so nothing looks at the target after the store.
        owned_value result{combine(operation, target, right)};
        if (leaves_value)
            push_value_copy(result.get());
        move_value(target, result.take());
    }
    return leaves_value ? replace_with_top(sp) : drop_arguments(sp);
}

svalue* operator_step(svalue* sp)
{
    const instruction form = machine.control_sp->efun;
    const int delta = form == OP_INC || form == OP_PRE_INC || form == OP_POST_INC ? 1 : -1;
    svalue& target = final_target(*sp);
    if (target.type != T_INT && !is_character(target)) {
        if (sp->subtype == LVALUE_PLAIN && sp->as<svalue>().type == T_LVALUE)
            raise_runtime_error("Reference to bad type to ++/--\n");
        raise_runtime_error("%s of non-numeric argument\n", delta > 0 ? "++" : "--");
    }

    const svalue before = is_character(target) ? read_part(target) : target;
    const svalue after = is_character(target) ? add_to_character(target, delta)
                                              : target = int_value(wrapping_add(target.payload, delta));
    if (form == OP_INC || form == OP_DEC)
        return drop_arguments(sp);
    return replace_with(sp, form == OP_POST_INC || form == OP_POST_DEC ? before : after);
}

} // namespace corvane
