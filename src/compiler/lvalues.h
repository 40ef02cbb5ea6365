// Code for what can be assigned to: variables, elements and ranges.
//
// The parser learns that `a[i][j]` is a target only after it has passed. So each
// is first compiled as a value, and leaves a "place" that says which stretch of
// that code is what. From the places the same stretches are put in the order
// that an lvalue needs:
//
//     value:   a  i  index  j  index
//     lvalue:  j  i  lvalue of a  index_lvalue  index_lvalue
#pragma once

#include "compiler/expression.h"

namespace corvane {

struct identifier_entry;

/// A local variable of that name, or else a global one.
expression emit_variable(const identifier_entry& name);

/// `operation` is OP_INDEX or OP_RINDEX.
expression emit_index(const expression& container, instruction operation, const expression& index);

expression emit_map_index(const expression& container, const expression& key, const expression& column);

/// `operation` is OP_RANGE or one of its three forms that count from the end.
expression emit_range(const expression& container, instruction operation, const expression& from, const expression& to);

expression emit_open_range(const expression& container, const expression& from);

// Each variable or element goes to one of the following, as soon as it is known what it is there for.

expression use_as_value(const expression& source);

/// Makes the code push the lvalue instead of the value.
void make_lvalue(const expression& target);

expression make_reference(const expression& target);
expression emit_increment(const expression& target, instruction operation);
expression emit_assignment(const expression& target, instruction operation, const expression& value);

/// For an assignment to anything else.
expression refuse_assignment(const expression& target);

void forget_places();

/// Forgets the places, as at program start.
void reset_lvalues();

} // namespace corvane
