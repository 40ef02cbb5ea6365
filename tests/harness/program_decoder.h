// Reads a compiled program's byte code without running it, from the shapes
// that the instruction list gives each instruction.
//
// From the start of each function the decoder follows every way that control
// can go, counting the values above the function's locals and remembering the
// switches and catches that are open. It finds fault with a jump that lands
// anywhere but on the first byte of an instruction, with code that runs into a
// function header or a case table or off the end of the code, with an
// instruction that takes more values than there are, with two paths that meet
// with different counts or different constructs open, with a return that does
// not find exactly its result, and with a case table out of order.
#pragma once

#include "compiler/program.h"

#include <string>
#include <vector>

namespace corvane {

/// What is wrong with the byte code of `prog`, a line for each fault; empty when nothing is.
std::vector<std::string> byte_code_faults(const program& prog);

} // namespace corvane
