// Where the running code and its callers stand in their source; print_call_trace (values/runtime_error.h) lists them.
#pragma once

#include <string>

namespace corvane {

struct code_location {
    std::string file; ///< "<lambda 0x...>" in code that has no source
    int line = 0;     ///< and then the offset into that code
};

/// The place of the running instruction; the empty text and 0 when no program runs.
code_location current_line_and_file();

/// Writes to the standard output and to the debug log.
[[gnu::format(printf, 1, 2)]] void print_and_log(const char* format, ...);

} // namespace corvane
