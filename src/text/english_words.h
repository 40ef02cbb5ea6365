// The English that both parse_command matchers know: numbers written as one
// lower-case word, up to "ninetynine" and "ninetynineth", and plurals.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace corvane {

/// Of a word like "twelve", or of one that begins with a decimal number, which may be negative.
std::optional<int> cardinal_value(std::string_view word);

/// Of a word like "twelfth".
std::optional<int> ordinal_value(std::string_view word);

std::string plural_of(std::string_view word);
std::string singular_of(std::string_view word);

} // namespace corvane
