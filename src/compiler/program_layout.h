// The last stage of a compile: the code and the tables are laid out, one behind the other, in a program's block.
#pragma once

#include "compiler/program.h"

namespace corvane {

/// The program of a file that was parsed without an error, with one reference for the caller and references of its own
/// to all that it names. Null after a compile error: some limits show only now.
[[nodiscard]] program* lay_out_program(const char* file_name);

} // namespace corvane
