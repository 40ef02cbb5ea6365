/*
 * Keeps a stack of the enclosing statements and picks from it the instruction for a break or a
 * continue. Each scope notes how many loop jumps were waiting when it was entered; jumps emitted
 * inside a loop wait above that mark until resolve_jumps_of_loop gives them a target. That must
 * happen before leave_control_scope, which drops them.
 */
#include "compiler/control_scopes.h"

#include "compiler/code_buffer.h"
#include "compiler/compile_errors.h"

namespace corvane {
namespace {

struct open_scope {
    control_scope kind;
    int first_loop_jump;
};

struct scope_stack {
    /// The parser leaves every scope that it entered, however the parse ends.
    std::vector<open_scope> scopes;
};
scope_stack control;

struct way_out {
    int switches = 0; ///< between here and the innermost loop, or the function
    bool reaches_loop = false;
};

way_out find_way_out()
{
    way_out way;
    // Walks outward and ends at the first loop, so switches outside that loop are not counted.
    for (auto scope = control.scopes.rbegin(); scope != control.scopes.rend() && !way.reaches_loop; ++scope) {
        way.reaches_loop = scope->kind == control_scope::loop;
        if (scope->kind == control_scope::switch_body)
            ++way.switches;
    }
    return way;
}

} // namespace

void enter_control_scope(control_scope kind)
{
    if (control.scopes.size() >= max_statement_nesting)
        print_compile_error("Compiler stack overflow");
    control.scopes.push_back({kind, waiting_loop_jump_count()});
}

void leave_control_scope()
{
    // A switch or a conditional leaves its waiting jumps alone, since they belong to a loop
    // further out.
    if (control.scopes.back().kind == control_scope::loop)
        drop_loop_jumps(control.scopes.back().first_loop_jump);
    control.scopes.pop_back();
}

bool is_directly_in_switch()
{
    return !control.scopes.empty() && control.scopes.back().kind == control_scope::switch_body;
}

void emit_break()
{
    const way_out way = find_way_out();
    // A switch counted here lies nearer than the loop, so the break ends the switch.
    if (way.switches > 0) {
        emit_instruction(OP_BREAK);
    } else if (way.reaches_loop) {
        emit_instruction(OP_LBRANCH);
        emit_loop_jump_operand(loop_jump::to_end);
    } else {
        print_compile_error("break statement outside loop");
    }
}

void emit_continue()
{
    static_assert(max_statement_nesting <= max_byte_operand, "one instruction leaves all the switches");

    const way_out way = find_way_out();
    if (!way.reaches_loop) {
        print_compile_error("continue statement outside loop");
        return;
    }
    if (way.switches == 0) {
        emit_instruction(OP_LBRANCH);
    } else if (way.switches == 1) {
        emit_instruction(OP_BREAK_CONTINUE);
    } else {
        emit_instruction(OP_BREAKN_CONTINUE);
        // The operand is one less than the number of switches to leave: three of them inside the
        // loop give 2.
        emit_byte(way.switches - 1);
    }
    emit_loop_jump_operand(loop_jump::to_next_round);
}

void resolve_jumps_of_loop(loop_jump kind, int target)
{
    resolve_loop_jumps(control.scopes.back().first_loop_jump, kind, target);
}

void reset_control_scopes()
{
    control = {};
}

} // namespace corvane
