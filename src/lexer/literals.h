// Scanning the constants of the language. Each scanner begins with the input on the constant's first character.
#pragma once

#include "lexer/tokens.h"

#include <string>

namespace corvane {

/// An integer or a float.
token scan_number();

/// The digits of `base` at the input. The number wraps.
std::int32_t scan_digits(int base);

/// Appends the characters of a string literal to `text`; after an error, possibly none.
void scan_string(std::string& text);

/// How many quotes `text` begins with, if they quote a name or an array and so have no closing one; else 0.
std::size_t count_open_quotes(std::string_view text);

/// A character constant, a symbol or the beginning of a quoted array.
token scan_single_quote();

/// What begins with `#'`.
token scan_closure();

/// A token of `kind` whose text lasts until the compile ends.
token text_token(token_kind kind, std::string_view text);

/// Reports that memory is short, and returns the token that ends the compile.
token out_of_memory_token();

void report_illegal_character(char c);

} // namespace corvane
