/*
 * Computes one binary operation on two integers at compile time; overflow wraps, and only a zero
 * divisor is reported.
 */
#include "compiler/constant_folding.h"

#include "compiler/compile_errors.h"
#include "values/wrapping.h"

namespace corvane {

std::int32_t fold_constants(std::int32_t left, instruction operation, std::int32_t right)
{
    switch (operation) {
    case OP_ADD:
        return wrapping_add(left, right);
    case OP_SUBTRACT:
        return wrapping_subtract(left, right);
    case OP_MULTIPLY:
        return wrapping_multiply(left, right);
    case OP_LSH:
        return shift_left(left, right);
    case OP_RSH:
        return shift_right(left, right);
    default:
        // Whatever is not listed above and is not OP_DIVIDE counts as a remainder, so a caller
        // must pass no other operator.
        if (right != 0)
            return operation == OP_DIVIDE ? wrapping_divide(left, right) : wrapping_remainder(left, right);
        print_compile_error("division by zero");
        return 0;
    }
}

} // namespace corvane
