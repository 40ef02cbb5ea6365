/*
 * Builds an error message in a fixed buffer, cutting what does not fit, after rewriting the format
 * so that one long string cannot fill it.
 */
#include "values/error_format.h"

#include <cstdio>

namespace corvane {
namespace {

constexpr std::size_t error_buffer_size = 2000;

std::string limit_string_conversions(std::string_view format)
{
    std::string limited;
    bool conversion_begins = false;
    for (const char c : format) {
        if (conversion_begins && c == 's')
            limited += ".200";
        limited += c;
        // In %%s the second % ends the conversion, so that s stays plain; %s becomes %.200s.
        conversion_begins = c == '%' && !conversion_begins;
    }
    return limited;
}

} // namespace

std::string format_error_message(const char* format, std::va_list arguments)
{
    char message[error_buffer_size];
    std::vsnprintf(message, sizeof message, limit_string_conversions(format).c_str(), arguments);
    return message;
}

} // namespace corvane
