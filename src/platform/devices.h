// Where the terminal and the serial ports are served, and the one place where
// the program sleeps. A PC would spin on its devices; this asks the host about
// all of them with a single poll.
#pragma once

#include <chrono>

namespace corvane {

/// Sends what the ports have buffered and takes in what has arrived. When nothing has, waits for a key or
/// a byte: for `patience` at most, and never for more than a fraction of a second.
void poll_devices(std::chrono::milliseconds patience);

/// Gives the ports a moment to send what they still hold. For the end of the program.
void drain_serial_ports();

/// Forgets when the devices were polled and tended, so that the next poll tends them first, as at program start.
void reset_devices();

} // namespace corvane
