// Branches. Each is emitted in its short form, and widened when its distance turns out to need more than a byte.
//
// Widening inserts bytes, which is harmless to the code around it: all distances
// are relative, and constructs nest, so whatever spans the insertion is still
// open. Only the jumps of break and continue outlive the statements they stand
// in. They wait in a list here, which follows every change to the code.
#pragma once

#include "compiler/instructions.h"

namespace corvane {

/// Emits `operation` with a byte to be filled in. Returns the position of that operand.
int emit_forward_branch(instruction operation);

/// Leads the branch to `target`, which lies ahead. Returns how many bytes it inserted.
int fix_forward_branch(int operand, int target);

// These lead an instruction that has no long form to the end of the code.

void fix_logical_branch(int operand);
void fix_catch_branch(int operand);

/// `operation` is OP_BBRANCH_WHEN_ZERO or OP_BBRANCH_WHEN_NON_ZERO.
void emit_backward_branch(instruction operation, int target);

/// The operands of the two branches of an if-else or a ?:.
struct choice_branches {
    int over_first;
    int over_second;
};

choice_branches begin_first_choice(instruction branch);
choice_branches begin_second_choice(choice_branches branches);

/// Ends an if-else: each branch is widened only when its distance needs more than a byte.
void end_else_part(choice_branches branches);

/// Ends a ?:, whose first branch is widened as soon as its distance reaches 255, whatever the second needs.
void end_second_choice(choice_branches branches);

enum class loop_jump { to_next_round, to_end };

/// Emits a 16-bit operand that waits for resolve_loop_jumps.
void emit_loop_jump_operand(loop_jump kind);

int waiting_loop_jump_count();

/// Leads the waiting jumps of that kind, from the one numbered `first` on, to `target`.
void resolve_loop_jumps(int first, loop_jump kind, int target);

/// Forgets the waiting jumps from the one numbered `first` on.
void drop_loop_jumps(int first);

/// Moves the code from `first` up to `end`, which holds no waiting jump, behind all other code.
void move_code_to_end(int first, int end);

void report_offset_overflow();

/// Forgets the jumps that wait, as at program start.
void reset_branches();

} // namespace corvane
