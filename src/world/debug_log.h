// The file "debug.log" in the mudlib directory; write_debug_log (values/messages.h) appends to it.
#pragma once

namespace corvane {

/// Starts an empty log in the current directory, unless one is open. Ends the program when it cannot.
void open_debug_log();

} // namespace corvane
