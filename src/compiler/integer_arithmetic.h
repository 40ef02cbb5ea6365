// The arithmetic and bitwise operators on two numbers. The machine, `#if` and
// the folding of constants all come here, so that they cannot disagree.
#pragma once

#include "compiler/instructions.h"
#include "values/wrapping.h"

namespace corvane {

constexpr bool divides_by_zero(instruction operation, std::int32_t right)
{
    return right == 0 && (operation == OP_DIVIDE || operation == OP_MODULO);
}

/// Not for an operation that divides_by_zero.
constexpr std::int32_t calculate(instruction operation, std::int32_t left, std::int32_t right)
{
    switch (operation) {
    case OP_ADD:
        return wrapping_add(left, right);
    case OP_SUBTRACT:
        return wrapping_subtract(left, right);
    case OP_MULTIPLY:
        return wrapping_multiply(left, right);
    case OP_DIVIDE:
        return wrapping_divide(left, right);
    case OP_MODULO:
        return wrapping_remainder(left, right);
    case OP_AND:
        return left & right;
    case OP_OR:
        return left | right;
    case OP_XOR:
        return left ^ right;
    case OP_LSH:
        return shift_left(left, right);
    default:
        return shift_right(left, right);
    }
}

} // namespace corvane
