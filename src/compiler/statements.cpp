/*
 * Emits code for expression statements, if, loops and return. A closing `!` of a condition is
 * removed and the sense of the branch turned round instead. While and for loops are emitted in
 * source order and rearranged in end_loop; a do loop already has its condition last. Both kinds
 * finish in emit_loop_foot.
 */
#include "compiler/statements.h"

#include "compiler/code_buffer.h"
#include "compiler/compile_errors.h"
#include "compiler/control_scopes.h"
#include "compiler/declarations.h"
#include "compiler/operators.h"
#include "compiler/type_checks.h"
#include "values/messages.h"

namespace corvane {
namespace {

/// Behind the condition, which is the last of the code.
void emit_loop_foot(condition test, int body)
{
    emit_backward_branch(test.negated ? OP_BBRANCH_WHEN_ZERO : OP_BBRANCH_WHEN_NON_ZERO, body);
    // Resolved after the backward branch is emitted, so that these jumps land behind it.
    resolve_jumps_of_loop(loop_jump::to_end, code_size());
    leave_control_scope();
}

} // namespace

condition make_condition(const expression& value)
{
    const bool negated = value.last == OP_NOT;
    // The `!` must still be the last byte of the code. For `if (!x)` only x remains, and begin_if
    // skips the first part when it is non-zero.
    if (negated)
        truncate_code(code_size() - 1);
    return {value.start, code_size(), negated};
}

void end_expression_statement(const expression& value)
{
    insert_pop_value(value);
    if (debugging.level > 0)
        emit_instruction(OP_BREAK_POINT);
}

choice_branches begin_if(const expression& test)
{
    enter_control_scope(control_scope::conditional);
    return begin_first_choice(make_condition(test).negated ? OP_BRANCH_WHEN_NON_ZERO : OP_BRANCH_WHEN_ZERO);
}

void end_if(choice_branches branches)
{
    fix_forward_branch(branches.over_first, code_size());
    leave_control_scope();
}

void end_if_else(choice_branches branches)
{
    end_else_part(branches);
    leave_control_scope();
}

open_loop begin_loop(condition test)
{
    enter_control_scope(control_scope::loop);
    return {test, emit_forward_branch(OP_BRANCH)};
}

void end_loop(open_loop loop)
{
    const condition& test = loop.test;
    resolve_jumps_of_loop(loop_jump::to_next_round, code_size());
    // The increment goes first: it lies behind the condition, whose range thus stays valid, and it
    // must run before the condition.
    move_code_to_end(test.end, loop.entry_operand - 1);
    move_code_to_end(test.start, test.end);

    // With the condition at 10 to 14, the increment up to 17 and the body from 19 to 30, the entry
    // branch moves down to 10 and its operand to 11. The condition now starts at 30 - 4 = 26, and
    // the body at 12 plus whatever fix_forward_branch returns.
    const int entry_operand = test.start + 1;
    const int moved_test = code_size() - (test.end - test.start);
    const int body = entry_operand + 1 + fix_forward_branch(entry_operand, moved_test);
    emit_loop_foot(test, body);
}

int begin_do_loop()
{
    enter_control_scope(control_scope::loop);
    return code_size();
}

void end_do_loop(int body, condition test)
{
    resolve_jumps_of_loop(loop_jump::to_next_round, test.start);
    emit_loop_foot(test, body);
}

void emit_return()
{
    const declaration& function = function_being_compiled();
    if (type_checks.exact_types && !may_be(function.type, TYPE_VOID))
        type_error("Must return a value for a function declared", function.modifiers | function.type);
    emit_instruction(OP_RETURN0);
}

void emit_return(const expression& value)
{
    if (is_reference_type(value.type))
        print_compile_error("May not return a reference");
    else
        check_type(type_codes_compatible(value.type, function_being_compiled().type), "Return type not matching");

    // A final constant 0 and the return become one instruction.
    if (value.last == OP_CONST0)
        patch_byte(code_size() - 1, OP_RETURN0);
    else
        emit_instruction(OP_RETURN);
}

} // namespace corvane
