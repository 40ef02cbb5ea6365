// The editor's settings, which the master keeps from one session to the next.
#pragma once

#include "users/ed/ed_buffer.h"

namespace corvane {

void retrieve_ed_settings(ed_buffer& editor);

/// The command set; `text` is what follows that word.
ed_result run_set_command(ed_buffer& editor, std::string_view text);

/// The command n.
void toggle_numbering(ed_buffer& editor);

} // namespace corvane
