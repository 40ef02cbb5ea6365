// The little languages: the formats of sprintf and sscanf, regular expressions and parse_command's patterns.
// An input is a letter that chooses among them, the pattern, and what to use it on, with form feeds between.

#include "harness/sandbox.h"
#include "harness/target.h"

#include <array>

namespace corvane {

void try_input(std::string_view input)
{
    enter_sandbox();
    // No VXC string holds a NUL.
    const std::array arguments{input.substr(0, input.find('\0'))};
    call_in_sandbox("fuzz/patterns", "try_pattern", arguments);
    sweep_sandbox(cycles::impossible);
}

} // namespace corvane
