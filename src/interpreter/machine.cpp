/*
 * Carries control into the interpreter loop from outside it and back out again. An entry saves the
 * three current objects in a new frame, switches to the target object, and runs the loop until
 * that frame's function returns; the objects are then restored before the frame is popped. A catch
 * runs a nested loop on a frame without a header, and after an error it unwinds frames, values and
 * call depth to where they stood.
 */
#include "interpreter/machine.h"

#include "compiler/simul_efuns.h"
#include "interpreter/closure.h"
#include "interpreter/command_giver.h"
#include "interpreter/control_instructions.h"
#include "interpreter/eval_cost.h"
#include "interpreter/frames.h"
#include "values/reserves.h"

namespace corvane {
namespace {

/// The ticks that a catch keeps back from its body, for the code that follows it.
constexpr int catch_reserve = 2000;

void save_objects(control_frame& frame)
{
    frame.object = this_job.current_object;
    frame.calling_object = machine.calling_object;
    frame.running_object = machine.running_object;
}

void restore_objects(const control_frame& frame)
{
    this_job.current_object = frame.object;
    machine.calling_object = frame.calling_object;
    machine.running_object = frame.running_object;
}

void switch_to_object(object& ob, const code_byte* header)
{
    control_frame& frame = push_control_frame(header);
    frame.leaves_interpreter = FRAME_IS_OUTER;
    save_objects(frame);
    machine.calling_object = this_job.current_object;
    this_job.current_object = &ob;
    machine.running_object = &ob;
}

// Expects the outer frame on top and its call already counted in call_depth. An error skips
// everything after the loop, so pop_frames_above has to restore the objects then.
void run_outer_frame()
{
    interpret_instructions();
    charge_eval_cost();
    restore_objects(*machine.control_sp);
    pop_control_frame();
    --tracing.call_depth;
    if (tracing.active_bits != 0) [[unlikely]]
        trace_return();
}

// Shifting both counters equally keeps their difference, so the reserve does not pass for ticks
// spent. The loop examines at 0: a cost of -5000 becomes -3000 inside the catch, and a body that
// uses it all up leaves -2000 afterwards.
void move_eval_limit(int ticks)
{
    evaluation.cost = wrapping_add(evaluation.cost, ticks);
    evaluation.charged_cost = wrapping_add(evaluation.charged_cost, ticks);
}

/// Runs the body of a catch, whose frame is the topmost. False when an error or a throw ended it.
bool run_catch_body(const code_byte* body)
{
    const error_context context{ERROR_CONTEXT_CATCH};
    try {
        machine.program_counter = body;
        interpret_instructions();
        return true;
    } catch (const error_jump&) {
        return false;
    }
}

} // namespace

void push_outer_frame(object& ob, function_header header)
{
    check_call_depth();
    switch_to_object(ob, header.position);
    machine.current_program = ob.program;
    machine.program_counter = header.code();
}

void pop_frames_above(const control_frame* frame)
{
    while (machine.control_sp > frame) {
        // Frames of calls within one object never had their objects saved, so restoring from them
        // would bring back stale pointers.
        if (is_outer(*machine.control_sp) || !machine.control_sp->function_header)
            restore_objects(*machine.control_sp);
        pop_control_frame();
    }
}

void call_function(object& ob, const function_location& function, int argument_count)
{
    check_room_for_call(function.header, argument_count);
    switch_to_object(ob, function.header.position);
    enter_function(function, argument_count);
    if (tracing.active_bits != 0) [[unlikely]]
        trace_call(function.header);
    run_outer_frame();
}

void call_instruction_sequence(object& ob, function_header header, int argument_count)
{
    push_outer_frame(ob, header);
    // With two arguments and the top at slot 9, the frame begins at slot 8; with none, just above
    // the top.
    machine.frame_pointer = value_stack_top.sp - argument_count + 1;
    ++tracing.call_depth;
    run_outer_frame();
}

void run_catch(const code_byte* body)
{
    check_call_depth();
    const control_frame* const outside = machine.control_sp;
    const svalue* const top = value_stack_top.sp;
    object* const giver = acting.command_giver;
    const int trace_depth = tracing.call_depth;
    save_objects(push_control_frame(nullptr));

    move_eval_limit(catch_reserve);
    const bool completed = run_catch_body(body);
    move_eval_limit(-catch_reserve);

    pop_values_above(top);
    if (completed) {
        pop_control_frame();
        push_integer(0);
        return;
    }
    // This pops the catch's own frame too, as `outside` lies below it.
    pop_frames_above(outside);
    acting.command_giver = if_alive(giver);
    tracing.call_depth = trace_depth;
    push_value(std::exchange(errors.caught_value, {}));
    // Raised again only once the state is restored, so that a catch cannot swallow it.
    if (memory.exhausted)
        raise_out_of_memory();
}

void run_simul_efun(int index, int argument_count)
{
    charge_eval_cost();
    if (this_job.current_object->destructed()) {
        pop_n_values(argument_count);
        push_integer(0);
    } else if (const function_location function = simul_efuns.simul_efun_cache[index]; function.defined_in) {
        call_function(*simul_efuns.simul_efun_object, function, argument_count);
    } else {
        call_simul_efun(index, argument_count);
    }
}

} // namespace corvane
