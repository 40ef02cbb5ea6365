// The command I, which lays out VXC source. It changes nothing but the white space with which lines begin.
#pragma once

#include "users/ed/ed_buffer.h"

namespace corvane {

/// Stops, after saying why, at the first line that it cannot make sense of. That line is current then.
ed_result indent_buffer(ed_buffer& editor);

} // namespace corvane
