// The native matcher of parse_command. A pattern is a row of elements:
//
//   %s any words    %w one word       %d a number        %p a preposition
//   %o an object    %i some objects   %l some livings
//   'word' that word    [word] that word if it is there    a / b  either element
//
// Each directive that matches stores its value in the next lvalue.
#pragma once

#include "text/parse_request.h"

namespace corvane {

/// True when the whole pattern matches the whole command. `scope` is an array of the candidates, or their container.
bool parse_native_command(parse_request& request, const svalue& scope);

} // namespace corvane
