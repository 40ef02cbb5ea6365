// Input mode: each typed line goes in behind the current one, until a line holds only a period.
#pragma once

#include "users/ed/ed_buffer.h"

namespace corvane {

/// The indentation of a line, for autoindent to begin with.
int indentation_of(ed_buffer& editor, int line);

/// `indentation` is the first line's, or none for input without autoindent. Shows nothing yet.
void begin_input(ed_buffer& editor, int after, std::optional<int> indentation);

/// Puts the cursor where the next line will begin: behind its number, and its indentation.
void show_input_line_start(const ed_buffer& editor);

ed_result take_input_line(ed_buffer& editor, std::string_view line);

} // namespace corvane
