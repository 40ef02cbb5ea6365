// The arithmetic of case labels and initial values, which is done while compiling and agrees with the machine's.
#pragma once

#include "compiler/instructions.h"

namespace corvane {

/// For the operators that can overflow or trap. A division by zero is a compile error, and gives 0.
std::int32_t fold_constants(std::int32_t left, instruction operation, std::int32_t right);

} // namespace corvane
