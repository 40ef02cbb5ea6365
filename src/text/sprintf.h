// The formatter behind sprintf and printf. A mistake in the format or in the
// arguments raises no error: its message becomes the result. All state belongs
// to the call, since %O asks the master, who may format something too.
#pragma once

#include "text/format_buffer.h"
#include "values/svalue.h"

namespace corvane {

/// Fills the empty `result`. `format` and `arguments` must outlast any VXC code, as they do on the value stack.
void format_values(format_buffer& result, std::string_view format, std::span<svalue> arguments);

} // namespace corvane
