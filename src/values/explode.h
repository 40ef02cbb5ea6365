// Splitting a text into an array of strings, and joining one. Every result has one reference.
#pragma once

#include "values/array.h"

namespace corvane {

/// The pieces between the delimiters, empty ones included. An empty delimiter gives the single characters.
[[nodiscard]] array& explode(std::string_view text, std::string_view delimiter);

/// As explode, but leading delimiters and one that ends the text give no piece, and an empty delimiter splits nothing.
[[nodiscard]] array& explode_skipping_leading(std::string_view text, std::string_view delimiter);

/// The strings among `items` with `separator` between them, as a malloced string.
[[nodiscard]] svalue implode(array& items, std::string_view separator);

} // namespace corvane
