// Tracing for wizards: while a user who asked for it is the command giver, calls,
// returns and single instructions are reported to that user. The machine tests
// tracing.active_bits; the functions here make every further test.
#pragma once

#include "compiler/program.h"
#include "values/svalue.h"

namespace corvane {

enum trace_bit : std::uint32_t {
    TRACE_FUNCTION_CALLS = 1,
    TRACE_CALL_OTHERS = 2,
    TRACE_RETURNS = 4,
    TRACE_VALUES = 8,
    TRACE_INSTRUCTIONS = 16,
    TRACE_IN_HEART_BEATS = 32,
    TRACE_APPLIES = 64,
    TRACE_SHOW_OBJECT = 128,
};

/// What is being traced. reset_interpreter_state() gives it its first value again.
struct trace_state {
    /// The bits in force for the running job.
    std::uint32_t active_bits = 0;

    /// The functions entered since the top-level apply. The machine counts; trace lines are indented by it.
    int call_depth = 0;
};
inline trace_state tracing;

/// The trace flags of `ob`'s connection; 0 when it is null or has none.
std::uint32_t trace_flags_of(const object* ob);

/// The function has been entered: the registers are its own, and its arguments begin at machine.frame_pointer.
void trace_call(function_header function);

/// The function has returned the value on top of the stack.
void trace_return();

void trace_call_other(const char* function);
void trace_apply();
void trace_instruction(instruction code);

} // namespace corvane
