// The editor's commands: addresses, a letter, and what that letter takes.
#pragma once

#include "users/ed/ed_buffer.h"

namespace corvane {

/// Runs one command line. Never gives show_line: it shows the line itself.
ed_result ed_command(ed_buffer& editor, std::string_view text);

} // namespace corvane
