// Showing lines of the buffer. No byte of a file reaches the terminal as a control character, except the tab.
#pragma once

#include "users/ed/addresses.h"

namespace corvane {

/// The last line shown becomes current. `as_list` asks for the form that shows tabs and line ends, as the setting does.
ed_result print_lines(ed_buffer& editor, ed_range range, bool as_list = false);

ed_result print_current_line(ed_buffer& editor);

enum class page_size { small, large };

/// The commands z and Z: a page from, up to or around `line`, as `direction` says.
ed_result print_page(ed_buffer& editor, int line, std::string_view direction, page_size size);

} // namespace corvane
