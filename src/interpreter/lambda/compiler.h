// Compiling a value into code. An array is a call of its first item, a symbol is
// a local variable, and anything else stands for itself.
//
// The expression may be nested very deeply, contain itself, or share its parts so
// often that it has no practical end. So nothing here recurses: forms.h turns one
// level of it into a list of steps (plan.h), the compiler works through those with
// a stack and a budget of its own, and assembler.h collects the code.
#pragma once

#include "values/array.h"
#include "values/object_record.h"

namespace corvane {

/// A new lambda with one reference, bound to `ob` or, when that is null, unbound. Runs no VXC code. Raises when
/// `arguments` are not distinct symbols or `expression` makes no sense.
[[nodiscard]] svalue compile_lambda(array& arguments, const svalue& expression, object* ob);

} // namespace corvane
