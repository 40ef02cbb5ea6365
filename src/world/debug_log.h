// The file "debug.log" in the mudlib directory; write_debug_log (values/messages.h) appends to it.
#pragma once

namespace corvane {

/// Starts an empty log in the current directory, unless one is open. Ends the program when it cannot.
void open_debug_log();

/// Closes the log, as it was at program start. The next line written starts it afresh.
void reset_debug_log();

} // namespace corvane
