// Starting the stand-ins for the PC afresh, as at program start.
//
// Every file of platform/ that keeps something from one call to the next keeps it
// in one struct, whose member initialisers are that state at program start, and
// reset_platform_state() gives each of them that state again. What they hold of
// the host is let go as the end of the program lets go of it: the operator's
// terminal is given back, if it was taken, the standard output and error lead
// where they led before, and the serial devices are closed. The signal handlers
// stay installed, as signals.h says.
#pragma once

namespace corvane {

void reset_platform_state();

} // namespace corvane
