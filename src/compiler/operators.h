// Code for the operators that work on values. Each function is called when the code of the operands is the last that
// was emitted, and returns the expression that they make together.
#pragma once

#include "compiler/branches.h"
#include "compiler/expression.h"

namespace corvane {

/// For a value that nobody needs. Where it can, it rewrites the last instruction so that none is left.
void insert_pop_value(const expression& value);

expression end_comma(const expression& first, const expression& second);
expression end_parentheses(expression inner);

expression emit_binary(const expression& left, instruction operation, const expression& right);
expression emit_addition(const expression& left, const expression& right);

expression emit_minus(const expression& operand);

/// As emit_minus, whatever the operand's type.
expression emit_negation(const expression& operand);

expression emit_not(const expression& operand);
expression emit_complement(const expression& operand);

/// `(type) operand`, which converts a value whose type is known.
expression emit_cast(type_code type, expression operand);

/// `({type}) operand`, which only tells the compiler.
expression declare_type(type_code type, expression operand);

/// `branch_operand` is that of the && or || between the two.
expression end_logical(const expression& left, int branch_operand, const expression& right);

expression end_conditional(const expression& test, choice_branches branches, const expression& when_true,
                           const expression& when_false);

expression end_catch(int branch_operand);

/// In a case label or an initial value, an operator is worked out at once. A division by zero is an error, and gives 0.
std::int32_t fold_constants(std::int32_t left, instruction operation, std::int32_t right);

} // namespace corvane
