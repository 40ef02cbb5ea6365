// Calls inside a text: "@@function:object|argument|argument@@" is replaced by the
// string that the function returns. The object and the arguments are optional.
#pragma once

#include "values/svalue.h"

namespace corvane {

/// The expanded text as a new string, or the number 0 when nothing was replaced. The functions that it calls may free
/// `text`. Without a current object they are called on behalf of the command giver, with the backbone's euid.
[[nodiscard]] svalue process_string(std::string_view text);

} // namespace corvane
