// Code for the statements other than switch, break and continue.
//
// A loop tests at its foot, so that a round costs one branch:
//
//     branch to the condition;  body;  increment;  condition;  branch back to the body
//
// The condition and the increment come first in the source. They are emitted
// there, and moved when the body is complete.
#pragma once

#include "compiler/branches.h"
#include "compiler/expression.h"

namespace corvane {

/// Code whose value is only tested. A final `!` is left to the branch.
struct condition {
    int start;
    int end;
    bool negated;
};

/// A while or a for whose body is being compiled. The increment lies between the condition and the entry branch.
struct open_loop {
    condition test;
    int entry_operand;
};

condition make_condition(const expression& value);

void end_expression_statement(const expression& value);

// Each begin_ enters a control scope, and the matching end_ leaves it.

choice_branches begin_if(const expression& test);
void end_if(choice_branches branches);
void end_if_else(choice_branches branches);

open_loop begin_loop(condition test);
void end_loop(open_loop loop);

/// Returns where the body starts.
int begin_do_loop();
void end_do_loop(int body, condition test);

void emit_return();
void emit_return(const expression& value);

} // namespace corvane
