// What the program prints on its standard output and standard error while they
// lead to the terminal that shows the screen. Written there directly it would
// scroll the picture away behind ncurses' back, and a dying message would vanish
// with the screen. So it collects in a file in memory, from which the consoles
// take and show it; what they have not taken is printed when the terminal is
// given back. A stream that leads elsewhere, to a log for instance, is left alone.
#pragma once

#include <string>

namespace corvane {

void capture_stray_output();

/// What has been printed since the last call.
std::string take_stray_output();

/// Leads the streams to the terminal again and prints what was not taken. A signal handler may call it.
void release_stray_output();

/// Releases the streams, if they were captured, and closes the copies of where they led, as at program start. When the
/// terminal is still the game's, what is printed here is lost in its screen: give the terminal back first.
void reset_stray_output();

} // namespace corvane
