/*
 * Splits a channel number into a device and that device's own index, then calls through the
 * device's table of functions. Output passes byte by byte through a small state machine per
 * channel, which takes telnet commands out and turns the echo ones into set_echo. Accepting a
 * connection puts its channel's state back to plain data. Polling joins the masks of both devices
 * into one, so callers deal in channel numbers alone.
 */
#include "host/channels.h"

#include "host/alarm.h"
#include "host/console_display.h"
#include "host/console_keys.h"
#include "host/consoles.h"
#include "host/serial_lines.h"
#include "host/telnet_codes.h"
#include "platform/devices.h"
#include "platform/serial_port.h"

#include <array>
#include <utility>

namespace corvane {
namespace {

constexpr channel_device console_device{
    0, console_count, console_close, console_read, console_write_char, console_set_echo};
constexpr channel_device serial_device{console_count, serial_port_count, serial_close,
                                       serial_read,   serial_write_char, serial_set_echo};
constexpr int channel_count = serial_device.first_channel + serial_device.channel_count;

enum class filter_state : std::uint8_t { data, after_iac, after_will, after_wont };

/// Where each channel's output stands in the telnet commands. reset_channels() gives it its first value again.
struct channel_filters {
    /// A telnet command may be split between two writes.
    std::array<filter_state, channel_count> echo_filter_state{};
};
channel_filters filters;

struct route {
    const channel_device& device;
    int index;
};

route route_of(int channel)
{
    // No range check happens here: -1 becomes console index -1, and any number from the first
    // serial channel up becomes a serial index.
    const channel_device& device = channel < serial_device.first_channel ? console_device : serial_device;
    return {device, channel - device.first_channel};
}

/// False when the device refused the byte.
bool filter_byte(route to, filter_state& state, std::uint8_t byte)
{
    // The state falls back to data unless a case sets it anew, so after IAC a byte other than WILL
    // or WONT is dropped and ends the command. IAC WILL echo_option calls set_echo with false, IAC
    // WONT echo_option with true, and neither writes a byte.
    switch (const filter_state before = std::exchange(state, filter_state::data)) {
    case filter_state::data:
        if (byte != telnet::IAC)
            return to.device.write_char(to.index, static_cast<char>(byte)) >= 0;
        state = filter_state::after_iac;
        break;
    case filter_state::after_iac:
        if (byte == telnet::WILL)
            state = filter_state::after_will;
        else if (byte == telnet::WONT)
            state = filter_state::after_wont;
        break;
    case filter_state::after_will:
    case filter_state::after_wont:
        // An offer to echo for the user means that the device is not to.
        if (byte == telnet::echo_option)
            to.device.set_echo(to.index, before == filter_state::after_wont);
        break;
    }
    return true;
}

int begin_connection(const channel_device& device, int index)
{
    const int channel = device.first_channel + index;
    // The previous user may have left in the middle of a command, which would swallow the first
    // byte sent to the new one.
    filters.echo_filter_state[channel] = filter_state::data;
    return channel;
}

} // namespace

void init_channels(void (*shut_down)())
{
    console_setup();
    set_shutdown_key_action(shut_down);
    serial_setup();
}

void shutdown_channels()
{
    console_shutdown();
}

void serve_channels(bool idle)
{
    update_display(idle);
    poll_devices(std::chrono::milliseconds{idle ? milliseconds_until_alarm() : 0});
    poll_keys();
}

int channel_accept()
{
    if (const int index = console_accept(); index >= 0)
        return begin_connection(console_device, index);
    if (const int index = serial_accept(); index >= 0)
        return begin_connection(serial_device, index);
    channel_error.number = nothing_to_accept;
    return -1;
}

channel_mask channel_poll(channel_mask wanted)
{
    // With the serial lines starting at channel 10, serial index 3 becomes bit 13.
    return wanted & (console_poll() << console_device.first_channel | serial_poll() << serial_device.first_channel);
}

bool channel_was_interrupted(int channel)
{
    const route from = route_of(channel);
    // The route keeps a reference, so comparing addresses tells which device it is.
    return &from.device == &serial_device && serial_was_interrupted(from.index);
}

int channel_read(int channel, std::span<char> buffer)
{
    const route from = route_of(channel);
    return from.device.read(from.index, buffer);
}

int channel_write(int channel, std::string_view bytes)
{
    const route to = route_of(channel);
    // A channel outside the range has no stored state; this one keeps the array from being indexed
    // out of bounds.
    filter_state unrouted = filter_state::data;
    filter_state& state = channel >= 0 && channel < channel_count ? filters.echo_filter_state[channel] : unrouted;
    for (const char byte : bytes) {
        // Bytes ahead of a refused one have already been handled, though the result is -1.
        if (!filter_byte(to, state, static_cast<std::uint8_t>(byte)))
            return -1;
    }
    return static_cast<int>(bytes.size());
}

int channel_close(int channel)
{
    const route to = route_of(channel);
    return to.device.close(to.index);
}

void reset_channels()
{
    filters = {};
}

} // namespace corvane
