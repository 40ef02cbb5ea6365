// The commands that the driver answers itself, ahead of all actions: malloc,
// dumpallobj, showsmallnewmalloced, debugmalloc and status.
#pragma once

#include <string_view>

namespace corvane {

/// True when `line` is one of them, and the command giver may use it.
bool run_debug_command(std::string_view line);

/// Turns debugmalloc off again, as at program start.
void reset_debug_commands();

} // namespace corvane
