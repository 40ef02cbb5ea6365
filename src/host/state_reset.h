// Starting the consoles and the serial lines afresh, as at program start.
//
// Every file of host/ that keeps something from one call to the next keeps it in
// one struct, whose member initialisers are that state at program start, and
// reset_host_state() gives each of them that state again. None of them holds a
// descriptor or the terminal; those are platform/'s, which reset_platform_state()
// lets go of.
#pragma once

namespace corvane {

void reset_host_state();

} // namespace corvane
