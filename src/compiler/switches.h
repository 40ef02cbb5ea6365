// The switch statement: its instruction, its body, a break, and then the sorted table of its labels.
//
// Labels are collected as the body goes by. No code in front of one can move
// afterwards, because a label may not stand inside an if or a loop.
#pragma once

#include "values/shared_strings.h"

namespace corvane {

struct case_value {
    std::int32_t key;
    bool is_string;
};

/// Enters the string in the program's table, which keeps its address, the key, valid.
case_value string_case_value(shared_string text);

/// Returns the number that its first label gets, counting those of the enclosing switches.
int begin_switch();
void end_switch(int first_label);

/// Forgets the innermost switch without finishing its code.
void leave_switch(int first_label);

void add_case_label(case_value value);
void add_case_range(case_value low, case_value high);
void add_default_label();

/// How deep switches were nested since the last call. The machine needs a hidden local variable for each level.
int take_deepest_switch_nesting();

/// Forgets the open switches, as at program start.
void reset_switches();

} // namespace corvane
