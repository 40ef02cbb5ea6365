// Channels stand where a networked server has sockets. Channels 0-9 are the
// virtual consoles and 10-25 the serial lines; this layer routes each operation
// to its device. Neither device speaks telnet, so on the way out the two telnet
// commands that hide and show input become the device's own echo switch.
#pragma once

#include "host/channel_device.h"

#include <string_view>

namespace corvane {

/// Starts the consoles and the serial lines; ends the program when the lines' configuration is bad.
/// `shut_down` is what the operator's Alt-X calls.
void init_channels(void (*shut_down)());

/// Gives the terminal back. The serial lines still take output, which leaves when the program exits.
void shutdown_channels();

/// Lets the devices send and receive, and acts on the operator's keys; the other operations only look at buffers.
/// A caller that is `idle` is kept until something arrives or the heart-beat alarm is due, or a little less.
void serve_channels(bool idle);

/// The channel of a new user, consoles first, or -1 when nobody waits.
int channel_accept();

/// What stands in for the address of the channel's other end.
constexpr std::uint32_t channel_address(int channel)
{
    return static_cast<std::uint32_t>(channel) + 100;
}

/// Those of the `wanted` channels that have input or have ended.
channel_mask channel_poll(channel_mask wanted);

/// True once after the device of a connection that outlives it, a serial line without a modem, has gone away: the
/// unfinished line of whoever typed on it is not the start of what the next one types.
bool channel_was_interrupted(int channel);

/// For a channel that the poll has named: the number of bytes read, 0 when the connection has ended, or -1.
int channel_read(int channel, std::span<char> buffer);

/// The number of bytes given, telnet commands included, or -1.
int channel_write(int channel, std::string_view bytes);

int channel_close(int channel);

/// Forgets where each channel's output stood in a telnet command, as at program start.
void reset_channels();

} // namespace corvane
