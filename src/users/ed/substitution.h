// The command s.
#pragma once

#include "users/ed/addresses.h"

namespace corvane {

/// `text` is what follows the letter: /pattern/replacement/flags, with any delimiter.
ed_result substitute(ed_buffer& editor, ed_range range, std::string_view text);

} // namespace corvane
