/*
 * Starts the interpreter's state afresh by assigning a newly made value to one struct after
 * another. A member that points into its own struct needs setting again after the assignment, as
 * machine.control_sp does.
 */
#include "interpreter/state_reset.h"

#include "interpreter/apply.h"
#include "interpreter/apply_cache.h"
#include "interpreter/command_giver.h"
#include "interpreter/error_context.h"
#include "interpreter/error_report.h"
#include "interpreter/eval_cost.h"
#include "interpreter/machine.h"
#include "interpreter/master.h"
#include "interpreter/replace_program.h"
#include "interpreter/trace.h"
#include "interpreter/world_services.h"

namespace corvane {

void reset_interpreter_state()
{
    machine = {};
    // The temporary's control_sp pointed into the temporary.
    machine.control_sp = machine.control_stack;
    evaluation = {};
    errors = {};
    tracing = {};
    acting = {};
    the_master = {};
    world_clock = {};
    replace_programs = {};
    last_apply = {};
    apply_lookups = {};
    last_error_report = {};
    // This memory is local to its own file, so it is reached through a function.
    reset_raised_errors();
}

} // namespace corvane
