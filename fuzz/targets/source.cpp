// Source text, through the compiler and the machine. A user loads it and calls its functions, one in each command.

#include "compiler/program.h"
#include "harness/sandbox.h"
#include "harness/target.h"

namespace corvane {

void try_input(std::string_view input)
{
    enter_sandbox();
    write_sandbox_file("scratch/fuzzed.c", input);
    type_at_console(0, "");

    const std::int32_t newest_program = program_counts.last_program_id;
    type_at_console(0, "load /scratch/fuzzed\n");
    const bool has_compiled = program_counts.last_program_id != newest_program;
    if (has_compiled) {
        type_at_console(0, "call\ncall\ncall\ncall\n");
        // A count that the collector gets wrong shows when the values are used again, or freed.
        collect_in_sandbox();
        type_at_console(0, "load /scratch/fuzzed\ncall\n");
    }
    sweep_sandbox(has_compiled ? cycles::possible : cycles::impossible);
}

} // namespace corvane
