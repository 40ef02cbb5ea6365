// The compiler as the loader sees it: one call that turns an open source file into a program.
//
// The compiler never loads anything itself. When a file inherits one that is
// not loaded, the compile ends there and names that file; the loader loads it
// and compiles the first file again from the start.
#pragma once

#include "compiler/compile_errors.h"
#include "compiler/program.h"
#include "values/svalue.h"

#include <vector>

namespace corvane {

/// What a compile leaves behind. It releases whatever is still in it when it ends.
struct compile_result {
    compile_result() = default;
    compile_result(compile_result&& other) noexcept;
    ~compile_result();

    /// Hands the program's one reference to the caller.
    [[nodiscard]] program* take_program() { return std::exchange(compiled_program, nullptr); }

    /// A file to load first, named as the inherit statement names it.
    shared_string inherit_file_wanted;

    bool has_errors = false;

    /// Null when there were errors or a file is wanted.
    program* compiled_program = nullptr;

    /// One for each of the program's variables. Empty in compatibility mode, where __INIT does that work.
    std::vector<svalue> compiled_initial_values;

    /// Whether an inherited object carries O_APPROVED.
    bool inherits_approved = false;
};

/// Compiles the file that is open as `descriptor`, from begin_lexing_file to end_lexing_file; the caller closes it.
/// Not while is_compiling(). Raises nothing, but reports errors to the master, which may run any VXC code.
[[nodiscard]] compile_result compile_source_file(const char* file_name, int descriptor);

inline bool is_compiling()
{
    return compilation.current_file_name != nullptr;
}

} // namespace corvane
