// The editor's help pages.
#pragma once

#include "users/ed/ed_buffer.h"

namespace corvane {

/// The page of the command with which `topic` begins, or else the first half of the overview.
void show_help(ed_buffer& editor, std::string_view topic);

/// The second half of the overview.
void continue_help(ed_buffer& editor);

} // namespace corvane
