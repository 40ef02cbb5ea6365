// A save file, through restore_object. What it restores is saved again, and that file must be good.

#include "harness/sandbox.h"
#include "harness/target.h"

namespace corvane {

void try_input(std::string_view input)
{
    enter_sandbox();
    write_sandbox_file("scratch/fuzzed.o", input);
    call_in_sandbox("fuzz/saved", "restore_fuzzed");
    if (call_in_sandbox("fuzz/saved", "save_copy") && !call_in_sandbox("fuzz/saved", "restore_copy"))
        report_finding("restore_object refuses what save_object wrote");
    call_in_sandbox("fuzz/saved", "forget");

    const bool has_back_references = input.find('<') != std::string_view::npos;
    sweep_sandbox(has_back_references ? cycles::possible : cycles::impossible);
}

} // namespace corvane
