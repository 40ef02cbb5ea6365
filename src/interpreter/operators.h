// The operators in full, for whatever operands the loop has no short cut for.
// Like efuns, they replace their operands on the stack, and learn from the frame which instruction they are.
#pragma once

#include "compiler/integer_arithmetic.h"
#include "values/svalue.h"

namespace corvane {

/// + - * / % & | ^ << >>
svalue* operator_arithmetic(svalue* sp);

/// < > <= >= == !=
svalue* operator_comparison(svalue* sp);

svalue* operator_index(svalue* sp);

/// What + - * or / makes of two floats. A divisor is not 0.
svalue calculate(instruction operation, double left, double right);

/// A new string of two texts, either of which may be given as a number or a float; T_INVALID for any other operand.
[[nodiscard]] svalue concatenate(const svalue& left, const svalue& right);

/// The topmost `size` values become an array.
void make_array_literal(int size);

/// The topmost values, each key followed by its `width` values, become a mapping.
void make_mapping_literal(int size, int width);

/// Whether the code at `next` stores through an lvalue before any other code can run. If not, the lvalue must be a
/// protected one: whatever runs in between may free the array or mapping that it points into.
[[gnu::always_inline]] inline bool uses_lvalue_at_once(const std::uint8_t* next)
{
    while (*next == OP_INDEX_LVALUE || *next == OP_RINDEX_LVALUE)
        ++next;
    return (*next >= OP_VOID_ASSIGN && *next <= OP_RSH_EQ) || *next == OP_INC || *next == OP_DEC ||
           *next == OP_ASSIGN || (*next >= OP_PRE_INC && *next <= OP_POST_DEC);
}

} // namespace corvane
