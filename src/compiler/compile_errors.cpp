/*
 * Funnels error reports through one function that counts, prints and forwards them. The formatted
 * and the stopping variants both end there, so the limit and the stop flag hold for them as well.
 */
#include "compiler/compile_errors.h"

#include "compiler/compile_services.h"
#include "values/error_format.h"

#include <cstdio>
#include <string>

namespace corvane {

void print_compile_error(const char* message)
{
    if (compilation.compile_stopped)
        return;
    const bool is_first = compilation.compile_error_count++ == 0;
    // The count is compared after it was raised, so the sixth error is still reported and the
    // seventh returns at once.
    compilation.compile_stopped = compilation.compile_error_count == max_compile_errors;

    std::fprintf(stderr, "%s: %s line %d\n", compilation.current_file_name, message, compilation.current_line);
    std::fflush(stderr);
    pass_on_compile_error(compilation.current_file_name, compilation.current_line, message, is_first);
}

void compile_error_formatted(const char* format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    const std::string message = format_error_message(format, arguments);
    va_end(arguments);
    print_compile_error(message.c_str());
}

void stop_compiling(const char* message)
{
    print_compile_error(message);
    compilation.compile_stopped = true;
}

} // namespace corvane
