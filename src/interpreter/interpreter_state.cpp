/*
 * Marks the machine as idle, with no frame, program or running object, before releasing the
 * stack's values; separately drops the kept apply result.
 */
#include "interpreter/interpreter_state.h"

#include "interpreter/apply.h"
#include "interpreter/machine.h"
#include "interpreter/trace.h"

namespace corvane {

void reset_interpreter_stacks()
{
    machine.control_sp = machine.control_stack;
    machine.current_program = nullptr;
    machine.running_object = nullptr;
    tracing.call_depth = 0;
    pop_values_above(value_stack);
}

void clear_interpreter_statics()
{
    release_value(take_value(last_apply.result));
}

} // namespace corvane
