// Passing over comments, for the scanner and for the preprocessor.
#pragma once

#include <string>

namespace corvane {

/// Passes the comment that begins at the input, if one does. The newline that ends a `//` comment is not part of it.
bool skip_comment();

/// The rest of the line without its comments, of which a `/*` one may span lines. The input is left on the newline.
std::string read_line_without_comments();

} // namespace corvane
