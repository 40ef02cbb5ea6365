// Which line of which file a byte of code came from.
//
// While a file is compiled, every byte of code carries its source position, so
// moving and inserting code cannot confuse the lines, and the lexer has nothing
// to report but the start and the end of each include file. The finished
// program keeps the positions as a compact table (see line_table.h).
#pragma once

#include "compiler/program.h"

#include <string_view>

namespace corvane {

struct source_position {
    shared_string include_file; ///< as the directive wrote it; none in the main file
    int line;

    bool operator==(const source_position&) const = default;
};

/// For the lexer: what follows is the text of the include file `name`, until the matching leave.
void line_number_enter_include(std::string_view name);
void line_number_leave_include();

/// Where the lexer stands. The name stays valid until forget_include_names.
source_position current_source_position();

void forget_include_names();

/// The line of the instruction that ends just before `position`, or that `position` lies within. `file` receives the
/// program's name, or "program (include file)" in a buffer that the next call overwrites. Without a program the answer
/// is 0 and `file` is left alone.
int find_line_number(const code_byte* position, const program* prog, const char*& file);

/// Forgets the include files, as at program start, without releasing their names.
void reset_line_numbers();

} // namespace corvane
