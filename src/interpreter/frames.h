// Entering and leaving functions. Inline, because the loop does this for every call.
#pragma once

#include "interpreter/error_context.h"
#include "interpreter/machine.h"
#include "interpreter/trace.h"
#include "values/runtime_error.h"

namespace corvane {

[[gnu::always_inline]] inline bool is_outer(const control_frame& frame)
{
    return frame.leaves_interpreter != 0;
}

/// The body of a catch is part of the function around it.
inline const control_frame& running_function_frame()
{
    const control_frame* frame = machine.control_sp;
    while (!frame->function_header)
        --frame;
    return *frame;
}

inline void check_call_depth()
{
    if (machine.control_sp >= machine.control_stack + max_call_depth) [[unlikely]] {
        if (errors.nested_count == 0 || machine.control_sp == machine.control_stack + max_call_depth_during_error)
            raise_runtime_error("Too deep recursion.\n");
    }
}

/// Comes before the frame is pushed, so that an error is still the caller's.
[[gnu::always_inline]] inline void check_room_for_call(function_header function, int argument_count)
{
    check_call_depth();
    const svalue* const top = value_stack_top.sp - argument_count + function.argument_count() + function.local_count();
    if (top > value_stack + max_values_at_function_entry) [[unlikely]]
        raise_stack_overflow();
}

/// Saves the registers in a new frame. The depth has been checked.
[[gnu::always_inline]] inline control_frame& push_control_frame(const code_byte* header)
{
    control_frame& frame = *++machine.control_sp;
    frame.program = machine.current_program;
    frame.program_counter = machine.program_counter;
    frame.frame_pointer = machine.frame_pointer;
    frame.variable_base = machine.current_variable_base;
    frame.break_pointer = machine.break_pointer;
    frame.function_offset = machine.current_function_offset;
    frame.leaves_interpreter = 0;
    frame.function_header = header;
    return frame;
}

[[gnu::always_inline]] inline void pop_control_frame()
{
    const control_frame& frame = *machine.control_sp--;
    machine.current_program = frame.program;
    machine.program_counter = frame.program_counter;
    machine.frame_pointer = frame.frame_pointer;
    machine.current_variable_base = frame.variable_base;
    machine.break_pointer = frame.break_pointer;
    machine.current_function_offset = frame.function_offset;
}

/// Makes the registers those of `function`, whose frame has been pushed: surplus arguments go, and missing ones and
/// the locals are 0. The offsets of `function` count from the start of the running object.
[[gnu::always_inline]] inline void enter_function(const function_location& function, int argument_count)
{
    svalue* const first = value_stack_top.sp - argument_count + 1;
    svalue* const end_of_arguments = first + function.header.argument_count();
    svalue* const end = end_of_arguments + function.header.local_count();
    if (value_stack_top.sp >= end_of_arguments) [[unlikely]]
        pop_values_above(end_of_arguments - 1);
    for (svalue* slot = value_stack_top.sp + 1; slot != end; ++slot)
        std::memcpy(slot, &zero_svalue, sizeof zero_svalue);

    value_stack_top.sp = end - 1;
    machine.frame_pointer = first;
    machine.break_pointer = end;
    machine.current_program = function.defined_in;
    machine.current_function_offset = function.function_offset;
    machine.current_variable_base = machine.running_object->variables() + function.variable_offset;
    machine.program_counter = function.header.code();
    ++tracing.call_depth;
}

/// Runs from machine.program_counter until the topmost outer frame returns, or the topmost catch ends. That frame is
/// left to the caller to pop; the result is on top of the stack.
void interpret_instructions();

} // namespace corvane
