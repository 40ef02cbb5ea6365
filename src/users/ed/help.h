// The editor's help pages.
#pragma once

#include "users/ed/ed_buffer.h"

namespace corvane {

/// `topic` is what follows the h. Its first character picks the page; one that is no command letter, a blank among
/// them, gives the first half of the overview.
void show_help(ed_buffer& editor, std::string_view topic);

/// The second half of the overview.
void continue_help(ed_buffer& editor);

} // namespace corvane
