// Finding a text in a text, and reading a number from one.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace corvane {

/// As text.find(wanted), but in linear time whatever the two hold.
std::size_t find_text(std::string_view text, std::string_view wanted);

/// Reads white space, a sign and decimal digits, and removes them from `text`. A number out of range becomes the
/// nearest one within. Without digits there is no number, and `text` stays.
std::optional<std::int32_t> scan_integer(std::string_view& text);

/// The decimal number, with or without fraction and exponent, at the start of `text`; 0 when there is none.
double leading_decimal(const char* text);

} // namespace corvane
