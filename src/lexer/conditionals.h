// Conditional compilation. Only a conditional whose lines are being compiled is
// remembered; a false branch is skipped at once, whatever is nested in it.
//
// Each function begins and ends with the input on the newline of a directive.
#pragma once

#include <string_view>

namespace corvane {

/// `#ifdef` and `#ifndef`.
void push_if_state(bool holds);

/// `#if`.
void begin_if(std::string_view condition);

/// `#else` and `#elif`, met while compiling.
void end_true_branch();

/// `#endif`.
void end_conditional();

/// At the end of the main file.
void report_open_conditionals();

void forget_conditionals();

/// Forgets the open conditionals, as at program start.
void reset_conditionals();

} // namespace corvane
