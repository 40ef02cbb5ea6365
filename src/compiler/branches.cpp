#include "compiler/branches.h"

#include "compiler/code_buffer.h"
#include "compiler/compile_errors.h"
#include "values/scoped_value.h"

namespace corvane {
namespace {

constexpr int long_branch_size = 3;

struct waiting_jump {
    int operand;
    loop_jump kind;
};

struct waiting_jump_list {
    /// In the order of their positions.
    std::vector<waiting_jump> waiting_jumps;
};
waiting_jump_list jumps;

void shift_waiting_jumps(int from, int distance)
{
    for (auto jump = jumps.waiting_jumps.rbegin(); jump != jumps.waiting_jumps.rend() && jump->operand >= from; ++jump)
        jump->operand += distance;
}

void make_room(int position, int count)
{
    insert_code_space(position, count);
    shift_waiting_jumps(position, count);
}

/// The operand of a long branch counts from its own position.
void patch_long_operand(int operand, int target)
{
    const int offset = target - operand;
    if (offset < INT16_MIN || offset > INT16_MAX)
        report_offset_overflow();
    patch_short(operand, offset);
}

void patch_long_branch(int position, instruction operation, int target)
{
    patch_byte(position, operation);
    patch_long_operand(position + 1, target);
}

/// The operand of a short forward branch counts from the byte behind it. False when it cannot reach.
bool patch_short_branch(int operand, int target)
{
    const int distance = target - (operand + 1);
    patch_byte(operand, distance);
    return distance <= max_byte_operand;
}

instruction long_form_of(int operation)
{
    switch (operation) {
    case OP_BRANCH:
        return OP_LBRANCH;
    case OP_BRANCH_WHEN_ZERO:
    case OP_BBRANCH_WHEN_ZERO:
    case OP_LAND:
        return OP_LBRANCH_WHEN_ZERO;
    default:
        return OP_LBRANCH_WHEN_NON_ZERO;
    }
}

void widen_forward_branch(int operand, int target)
{
    make_room(operand, 1);
    patch_long_branch(operand - 1, long_form_of(read_byte(operand - 1)), target + 1);
}

} // namespace

int emit_forward_branch(instruction operation)
{
    emit_instruction(operation);
    emit_byte(0);
    return code_size() - 1;
}

int fix_forward_branch(int operand, int target)
{
    if (patch_short_branch(operand, target))
        return 0;
    widen_forward_branch(operand, target);
    return 1;
}

void fix_logical_branch(int operand)
{
    if (patch_short_branch(operand, code_size()))
        return;

    // The long branch consumes what it tests, so it gets a copy; the original goes when the branch is not taken.
    const instruction branch = long_form_of(read_byte(operand - 1));
    make_room(operand, long_branch_size);
    patch_byte(operand - 1, OP_DUP);
    patch_long_branch(operand, branch, code_size());
    patch_byte(operand + long_branch_size, OP_POP_VALUE);
}

void fix_catch_branch(int operand)
{
    if (patch_short_branch(operand, code_size()))
        return;

    // The catch ends at a long branch in front of its body, and a short branch leads over that into the body.
    const int entry_branch = operand + 1;
    const int exit_branch = entry_branch + 2;
    const int body = exit_branch + long_branch_size;
    make_room(entry_branch, body - entry_branch);
    patch_short_branch(operand, exit_branch);
    patch_byte(entry_branch, OP_BRANCH);
    patch_short_branch(entry_branch + 1, body);
    patch_long_branch(exit_branch, OP_LBRANCH, code_size());
}

void emit_backward_branch(instruction operation, int target)
{
    // It belongs to the condition that it tests, wherever that was moved from.
    const scoped_value as_condition{code_buffer.emitting_position, emitted_code().back().origin};
    const int operand = code_size() + 1;
    if (operand - target <= max_byte_operand) {
        emit_instruction(operation);
        emit_byte(operand - target);
    } else {
        emit_instruction(long_form_of(operation));
        emit_short(0);
        patch_long_operand(operand, target);
    }
}

choice_branches begin_first_choice(instruction branch)
{
    return {emit_forward_branch(branch), 0};
}

choice_branches begin_second_choice(choice_branches branches)
{
    return {branches.over_first, emit_forward_branch(OP_BRANCH)};
}

void end_else_part(choice_branches branches)
{
    const int else_part = branches.over_second + 1 + fix_forward_branch(branches.over_second, code_size());
    fix_forward_branch(branches.over_first, else_part);
}

void end_second_choice(choice_branches branches)
{
    // The first branch stays short only with room for the byte that the second may insert.
    const bool first_is_short = branches.over_second - branches.over_first < max_byte_operand;
    const int second_choice = branches.over_second + 1 + fix_forward_branch(branches.over_second, code_size());
    if (first_is_short)
        patch_short_branch(branches.over_first, second_choice);
    else
        widen_forward_branch(branches.over_first, second_choice);
}

void emit_loop_jump_operand(loop_jump kind)
{
    jumps.waiting_jumps.push_back({code_size(), kind});
    emit_short(0);
}

int waiting_loop_jump_count()
{
    return static_cast<int>(jumps.waiting_jumps.size());
}

void resolve_loop_jumps(int first, loop_jump kind, int target)
{
    for (const waiting_jump& jump : std::span{jumps.waiting_jumps}.subspan(first)) {
        if (jump.kind == kind)
            patch_long_operand(jump.operand, target);
    }
}

void drop_loop_jumps(int first)
{
    jumps.waiting_jumps.resize(first);
}

void move_code_to_end(int first, int end)
{
    paste_code(cut_code(first, end));
    shift_waiting_jumps(end, first - end);
}

void report_offset_overflow()
{
    print_compile_error("offset overflow");
}

void reset_branches()
{
    jumps = {};
}

} // namespace corvane
