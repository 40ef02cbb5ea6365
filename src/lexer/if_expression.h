// The condition of `#if` and `#elif`: integers and strings under the operators of C.
//
// The text is put back into the input and read from there, so that its macros
// are expanded like any others. A name that is no macro counts as 0.
#pragma once

#include <optional>
#include <string_view>

namespace corvane {

/// Any string is true. None, after reporting, when `text` is more than one expression. The input stands on the newline
/// of the directive, before and after.
std::optional<bool> evaluate_condition(std::string_view text);

/// Forgets how deep the expression being evaluated is, as at program start.
void reset_if_expression();

} // namespace corvane
