/*
 * Keeps one log file open and writes formatted text to it, opening it on first use.
 */
#include "world/debug_log.h"

#include "values/messages.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace corvane {
namespace {

constexpr const char* log_name = "debug.log";

/// The log, once it is open.
struct debug_log_file {
    std::FILE* file = nullptr;
};
debug_log_file debug_log;

} // namespace

void open_debug_log()
{
    if (debug_log.file)
        return;
    // "w" empties a log left from before, and "e" closes the descriptor in programs started by
    // exec.
    debug_log.file = std::fopen(log_name, "we");
    if (!debug_log.file) {
        std::perror(log_name);
        std::exit(EXIT_FAILURE);
    }
}

void write_debug_log(const char* format, ...)
{
    open_debug_log();
    std::va_list arguments;
    va_start(arguments, format);
    std::vfprintf(debug_log.file, format, arguments);
    va_end(arguments);
    // Flushed after each call, so the text is not lost in the buffer if the driver crashes.
    std::fflush(debug_log.file);
}

void reset_debug_log()
{
    if (debug_log.file)
        std::fclose(debug_log.file);
    debug_log = {};
}

} // namespace corvane
