// The external program "indent", for the efun cindent.
#pragma once

#include <string>

namespace corvane {

/// Indents a file of the mudlib in place; `path` has been validated. True when the program ran and succeeded.
bool run_indent_program(const std::string& path);

} // namespace corvane
