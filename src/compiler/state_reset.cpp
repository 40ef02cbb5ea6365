/*
 * Puts the compiler's state back to its starting values. Structs that are visible here are
 * assigned afresh; state private to a source file is reset by that file's own function.
 */
#include "compiler/state_reset.h"

#include "compiler/branches.h"
#include "compiler/calls.h"
#include "compiler/code_buffer.h"
#include "compiler/compile_errors.h"
#include "compiler/control_scopes.h"
#include "compiler/declarations.h"
#include "compiler/function_table.h"
#include "compiler/inheritance.h"
#include "compiler/init_function.h"
#include "compiler/initial_values.h"
#include "compiler/instructions.h"
#include "compiler/line_numbers.h"
#include "compiler/lvalues.h"
#include "compiler/program.h"
#include "compiler/program_strings.h"
#include "compiler/simul_efuns.h"
#include "compiler/switches.h"
#include "compiler/type_checks.h"
#include "compiler/variable_table.h"

namespace corvane {

void reset_compiler_state()
{
    code_buffer = {};
    compilation = {};
    program_counts = {};
    // This also sets is_first_load again, so a simul_efun file that is not loaded ends the driver
    // at the next load, as at start-up.
    simul_efuns = {};
    type_checks = {};

    reset_branches();
    reset_calls();
    reset_control_scopes();
    reset_declarations();
    reset_function_table();
    reset_inheritance();
    reset_init_function();
    reset_initial_values();
    reset_instruction_names();
    reset_line_numbers();
    reset_lvalues();
    reset_program_strings();
    reset_switches();
    reset_variable_table();
}

} // namespace corvane
