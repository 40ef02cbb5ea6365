/*
 * Emits byte code for operators behind operands that are already in the code buffer, and describes
 * the result as an expression: where its code starts, its type and, for some, its last
 * instruction. That last instruction links the functions: emit_negation and insert_pop_value read
 * it to decide whether they can rewrite the end of the buffer instead of adding to it. If it did
 * not match what really ends the buffer, they would overwrite the wrong byte. Wrong types are
 * reported, and an expression is returned all the same.
 */
#include "compiler/operators.h"

#include "compiler/code_buffer.h"
#include "compiler/compile_errors.h"
#include "compiler/integer_arithmetic.h"
#include "compiler/literal_code.h"
#include "compiler/type_checks.h"
#include "lexer/pragmas.h"

namespace corvane {
namespace {

/// The instruction that does the same but leaves no value; OP_NONE when there is none.
instruction valueless_form_of(instruction operation)
{
    switch (operation) {
    case OP_ASSIGN:
        return OP_VOID_ASSIGN;
    case OP_ADD_EQ:
        return OP_VOID_ADD_EQ;
    // The forms before and after the operand differ only in the value that they leave, so without
    // it both come down to one instruction.
    case OP_PRE_INC:
    case OP_POST_INC:
        return OP_INC;
    case OP_PRE_DEC:
    case OP_POST_DEC:
        return OP_DEC;
    default:
        return OP_NONE;
    }
}

instruction conversion_to(type_code type)
{
    switch (type) {
    case TYPE_OBJECT:
        return OP_FIND_OBJECT;
    case TYPE_INT:
        return OP_TO_INT;
    case TYPE_STRING:
        return OP_TO_STRING;
    case TYPE_FLOAT:
        return OP_TO_FLOAT;
    case TYPE_INT | TYPE_ARRAY:
        return OP_TO_ARRAY;
    default:
        return OP_NONE;
    }
}

bool is_known_type(type_code type)
{
    return type != TYPE_UNKNOWN && type != TYPE_MIXED;
}

expression with_type(expression value, type_code type)
{
    value.type = type;
    return value;
}

} // namespace

void insert_pop_value(const expression& value)
{
    // Such a constant is a single byte without any other effect, so cutting that byte off removes
    // it. An instruction with a valueless form is patched where it stands: for `a = 1;` the final
    // OP_ASSIGN becomes OP_VOID_ASSIGN. This relies on it having no operand bytes behind it.
    if (value.last == OP_CONST0 || value.last == OP_CONST1)
        truncate_code(code_size() - 1);
    else if (const instruction valueless = valueless_form_of(value.last); valueless != OP_NONE)
        patch_byte(code_size() - 1, valueless);
    else
        emit_instruction(OP_POP_VALUE);
}

expression end_comma(const expression& first, const expression& second)
{
    // The last instruction of the second operand is passed on, so that insert_pop_value can still
    // rewrite the end of `a, b = 1`.
    return {first.start, second.type, second.last};
}

expression end_parentheses(expression inner)
{
    // Only the place is cleared. The last instruction stays, so the value of `(a = 1)` can still
    // be dropped by a patch.
    inner.place = expression::no_place;
    return inner;
}

expression emit_binary(const expression& left, instruction operation, const expression& right)
{
    emit_instruction(operation);
    return {left.start, binary_result_type(left.type, operation, right.type)};
}

expression emit_addition(const expression& left, const expression& right)
{
    if (pragmas.combine_strings_enabled) {
        // A sum is mixed whether or not it is worked out now.
        if (const auto combined = combine_string_literals(left, right))
            return with_type(*combined, TYPE_MIXED);
    }
    return emit_binary(left, OP_ADD, right);
}

expression emit_minus(const expression& operand)
{
    const bool is_number = may_be_number(operand.type);
    check_type(is_number, "Bad argument to unary '-'");
    // After a complaint the result is mixed, so that the wrong type is not carried into the
    // surrounding expression.
    return with_type(emit_negation(operand), is_number ? operand.type : TYPE_MIXED);
}

expression emit_negation(const expression& operand)
{
    // OP_CLIT has one operand byte behind it, so the instruction lies two bytes before the end:
    // OP_CLIT 5 becomes OP_NCLIT 5 and the code does not grow. The result does not hand on
    // OP_CLIT, since that is no longer what stands there.
    if (operand.last == OP_CLIT)
        patch_byte(code_size() - 2, OP_NCLIT);
    else
        emit_instruction(OP_NEGATE);
    return {operand.start, operand.type};
}

expression emit_not(const expression& operand)
{
    emit_instruction(OP_NOT);
    return {operand.start, TYPE_INT, OP_NOT};
}

expression emit_complement(const expression& operand)
{
    if (type_checks.exact_types && !may_be(operand.type, TYPE_INT))
        argument_type_error(OP_COMPLEMENT, operand.type);
    emit_instruction(OP_COMPLEMENT);
    return {operand.start, TYPE_INT};
}

expression emit_cast(type_code type, expression operand)
{
    // find_object takes only a name, so an object that is cast to object is left alone.
    const bool is_object_already = type == TYPE_OBJECT && operand.type == TYPE_OBJECT;
    // No code is emitted here, only the type changes: `(int)` on a string emits OP_TO_INT, but on
    // a mixed value it emits nothing.
    if (!is_known_type(operand.type) || type == TYPE_VOID || is_object_already)
        return with_type(operand, type);

    const instruction conversion = conversion_to(type);
    if (conversion == OP_NONE)
        print_compile_error("Illegal cast");
    emit_instruction(conversion);
    return {operand.start, type};
}

expression declare_type(type_code type, expression operand)
{
    check_type(!is_known_type(operand.type), "Casts are only legal for type mixed, or when unknown");
    return with_type(operand, type);
}

expression end_logical(const expression& left, int branch_operand, const expression& right)
{
    fix_logical_branch(branch_operand);
    // Either operand can be the result, so two ints give int, while an int and a string give
    // mixed.
    return {left.start, left.type == right.type ? left.type : TYPE_MIXED};
}

expression end_conditional(const expression& test, choice_branches branches, const expression& when_true,
                           const expression& when_false)
{
    end_second_choice(branches);
    return {test.start, conditional_result_type(when_true.type, when_false.type)};
}

expression end_catch(int branch_operand)
{
    emit_instruction(OP_END_CATCH);
    fix_catch_branch(branch_operand);
    // The expression starts at the instruction in front of the branch operand: with the operand at
    // 42, it starts at 41.
    return {branch_operand - 1, TYPE_MIXED};
}

std::int32_t fold_constants(std::int32_t left, instruction operation, std::int32_t right)
{
    if (!divides_by_zero(operation, right))
        return calculate(operation, left, right);
    print_compile_error("division by zero");
    return 0;
}

} // namespace corvane
