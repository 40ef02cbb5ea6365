// Where the compiler stands in the source, and how it says what is wrong there.
//
// A compile error is never a run-time error: it is counted, printed and passed
// to the master, the compile goes on to find more, and yields no program.
#pragma once

namespace corvane {

/// Errors beyond this many go unreported.
inline constexpr int max_compile_errors = 6;

/// Where the running compile stands, and how it went so far. reset_compiler_state() gives it its first value again.
struct compile_status {
    /// The file being read, which may be an include file. Null while no compile runs.
    const char* current_file_name = nullptr;

    /// The line that the lexer has reached in that file.
    int current_line = 0;

    int compile_error_count = 0;

    /// Once it is set, the parser finds the input at its end, and no further error is reported.
    bool compile_stopped = false;
};
inline compile_status compilation;

/// Reports an error at the current line. The master's log_error may run any VXC code, but no other compile.
void print_compile_error(const char* message);

/// As print_compile_error. Each plain %s contributes at most 200 characters.
[[gnu::format(printf, 1, 2)]] void compile_error_formatted(const char* format, ...);

/// For an error after which going on makes no sense, such as a table that is full.
void stop_compiling(const char* message);

inline void stop_for_want_of_memory()
{
    stop_compiling("Out of memory");
}

} // namespace corvane
