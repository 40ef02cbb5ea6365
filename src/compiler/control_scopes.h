// The statements that enclose the one being compiled, innermost last. They decide
// where a break or a continue leads, and whether a case label may stand here.
#pragma once

#include "compiler/branches.h"

namespace corvane {

inline constexpr int max_statement_nesting = 200;

enum class control_scope { conditional, loop, switch_body };

/// Too many at once are a compile error, but are entered all the same.
void enter_control_scope(control_scope kind);

/// Leaving a loop forgets its break and continue statements.
void leave_control_scope();

/// Whether the innermost scope is the body of a switch. Blocks are no scopes.
bool is_directly_in_switch();

void emit_break();
void emit_continue();

/// Leads the jumps of that kind in the innermost scope, a loop, to `target`.
void resolve_jumps_of_loop(loop_jump kind, int target);

/// Forgets the open scopes, as at program start.
void reset_control_scopes();

} // namespace corvane
