// Formatting the message of an error, which may quote texts of any length from a game or a source file.
#pragma once

#include <cstdarg>
#include <string>

namespace corvane {

/// As vsprintf, except that each plain %s contributes at most 200 characters.
[[gnu::format(printf, 1, 0)]] std::string format_error_message(const char* format, std::va_list arguments);

} // namespace corvane
