// The registers of the running function, the frames of those that wait for it, and the ways into the machine.
//
// A call within one object pushes a frame and stays in the loop. A call from
// anywhere else (an apply, call_other, a closure) pushes an outer frame, which
// also saves the objects, and enters the loop anew; its return leaves the loop.
#pragma once

#include "compiler/program.h"
#include "values/object_record.h"
#include "values/value_stack.h"

namespace corvane {

// The bits of control_frame::leaves_interpreter.
inline constexpr std::uint16_t FRAME_IS_OUTER = 0x01;
inline constexpr std::uint16_t FRAME_OVERRIDES_THIS_OBJECT = 0x80;

struct control_frame {
    // The caller's objects, in outer frames and catch frames only.
    corvane::object* object;
    corvane::object* calling_object;
    corvane::object* running_object;

    // The caller's registers.
    corvane::program* program;
    const code_byte* program_counter;
    svalue* frame_pointer;
    svalue* variable_base;
    svalue* break_pointer;
    int function_offset;

    // The function that was called.
    std::uint16_t leaves_interpreter;
    const code_byte* function_header; ///< null in a catch frame
    corvane::object* this_object_override;

    // The efun that this function is in, if it is in one.
    instruction efun;
    int efun_argument_count;
};

inline constexpr int max_call_depth = 60;

/// So that the master can be told of "Too deep recursion".
inline constexpr int max_call_depth_during_error = 65;

/// The machine's registers, and the frames of the functions that wait. The registers that a frame keeps stand in the
/// frame's order, so that they are saved and restored in pairs. control_sp points into control_stack, so
/// reset_interpreter_state() sets it again after the rest.
struct machine_registers {
    /// The object whose functions and variables the running code names. It is the current object, unless
    /// set_this_object has made another the current one.
    object* running_object = nullptr;

    /// What previous_object() answers.
    object* calling_object = nullptr;

    /// The program whose code runs: that of the running object, or one that it inherits. Null outside VXC code.
    program* current_program = nullptr;

    /// Just past the running instruction, whenever anything but the loop looks at it.
    const code_byte* program_counter = nullptr;

    /// The first argument of the running function.
    svalue* frame_pointer = nullptr;

    /// The first variable of current_program within the running object.
    svalue* current_variable_base = nullptr;

    /// The running switches keep their ends in the function's last locals; this is the innermost.
    svalue* break_pointer = nullptr;

    /// Turns the function indices of current_program into those of the running object's program.
    int current_function_offset = 0;

    /// Frame 0 is never used: control_sp rests there when no function runs.
    control_frame control_stack[max_call_depth_during_error + 1]{};

    /// The frame of the running function.
    control_frame* control_sp = control_stack;
};
inline machine_registers machine;

/// The frames in use, oldest first.
inline std::span<control_frame> active_frames()
{
    return {machine.control_stack + 1, machine.control_sp + 1};
}

/// Pushes an outer frame for code that has no locals and lies in no program, or raises "Too deep recursion". `ob`,
/// whose program is in memory, becomes the current and the running object, and the former current object the calling
/// one.
void push_outer_frame(object& ob, function_header header);

/// Pops frames until `frame` is the top one, restoring all that they saved. Leaves the value stack alone.
void pop_frames_above(const control_frame* frame);

/// Runs a function of `ob`, whose program is in memory, on the topmost `argument_count` values. The result takes
/// their place. A lambda is located in the object's own program, with both offsets 0.
void call_function(object& ob, const function_location& function, int argument_count);

/// Runs code that consumes the topmost `argument_count` values itself and returns the result in their place: an efun
/// closure. The counts in `header` are not used.
void call_instruction_sequence(object& ob, function_header header, int argument_count);

} // namespace corvane
