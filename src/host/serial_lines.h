// The serial lines as a channel device. A configuration file names the lines in
// use. A plain line is taken by whoever sends a byte on it, and stays connected
// while its device comes and goes; a modem line is taken when its carrier
// appears, ends when the carrier drops, and takes no new call until the carrier
// of the last one has gone.
#pragma once

#include "host/channel_device.h"

namespace corvane {

/// Reads the file that SERIAL names, else "serial". When it is missing or malformed the program ends with status 1.
void serial_setup();

/// Connects the lowest line on which somebody waits and returns its index; -1 when there is none.
int serial_accept();

/// The connected lines that have input or have lost their carrier.
channel_mask serial_poll();

/// Whether the device of a connected plain line has gone away since this was last asked.
bool serial_was_interrupted(int index);

int serial_read(int index, std::span<char> buffer);
int serial_write_char(int index, char byte);
int serial_set_echo(int index, bool on);
int serial_close(int index);

/// Forgets the configuration and the connections, as at program start. The ports themselves are platform/'s.
void reset_serial_lines();

} // namespace corvane
