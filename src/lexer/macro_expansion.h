// Using a macro: its replacement is put in front of the input and scanned like any other text.
//
// Nothing keeps a macro from using itself. Such a one ends at the limit on the
// expansions of one line, or when the input buffer is full.
#pragma once

#include <string>
#include <string_view>

namespace corvane {

struct macro;

/// The input stands behind the macro's name. False when nothing was inserted, because of an error.
bool expand_macro(const macro& definition);

/// The same for the name at the input, which is passed in any case. False also when it is no macro.
bool expand_named_macro();

/// The source text of a string that holds `path` behind a slash.
std::string absolute_path_literal(std::string_view path);

} // namespace corvane
