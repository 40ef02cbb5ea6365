#include "world/debug_log.h"

#include "values/messages.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace corvane {
namespace {

constexpr const char* log_name = "debug.log";

std::FILE* log_file = nullptr;

} // namespace

void open_debug_log()
{
    if (log_file)
        return;
    log_file = std::fopen(log_name, "we");
    if (!log_file) {
        std::perror(log_name);
        std::exit(EXIT_FAILURE);
    }
}

void write_debug_log(const char* format, ...)
{
    open_debug_log();
    std::va_list arguments;
    va_start(arguments, format);
    std::vfprintf(log_file, format, arguments);
    va_end(arguments);
    std::fflush(log_file);
}

} // namespace corvane
