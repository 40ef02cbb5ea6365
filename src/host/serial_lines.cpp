#include "host/serial_lines.h"

#include "platform/devices.h"
#include "platform/serial_port.h"
#include "platform/terminal.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>

namespace corvane {
namespace {

constexpr std::size_t longest_configuration_line = 80;

/// The lines that the configuration names, and which of them are connected. reset_serial_lines() gives it its first
/// value again.
struct serial_line_state {
    std::array<int, serial_port_count> speeds{};
    channel_mask configured = 0;
    channel_mask modem = 0;
    channel_mask active = 0;
    channel_mask reinit_pending = 0; ///< Closed modem lines that still have the carrier of their last call.
};

serial_line_state lines;

bool has(channel_mask mask, int index)
{
    return (mask & channel_bit(index)) != 0;
}

bool is_connected(int index)
{
    return check_channel_index(index, lines.configured, lines.active);
}

void initialise_line(int index)
{
    serial_ports[index].initialise(lines.speeds[index]);
}

[[noreturn]] void refuse_configuration(const char* complaint, const char* subject)
{
    restore_terminal();
    std::fprintf(stderr, "\nERROR: %s %s\n", complaint, subject);
    std::exit(EXIT_FAILURE);
}

void configure_line(const std::string& text)
{
    long number = 0;
    long speed = 0;
    char kind = 0;
    if (std::sscanf(text.c_str(), "%ld %ld %c", &number, &speed, &kind) != 3 || number < 1 ||
        number > serial_port_count)
        refuse_configuration("invalid line:", text.c_str());

    const int index = static_cast<int>(number - 1);
    lines.configured |= channel_bit(index);
    lines.speeds[index] = static_cast<int>(std::clamp<long>(speed, 1, std::numeric_limits<int>::max()));
    if (kind == 'y' || kind == 'Y')
        lines.modem |= channel_bit(index);
    initialise_line(index);
}

void rearm_finished_calls()
{
    for (int index = 0; index < serial_port_count; ++index) {
        if (has(lines.reinit_pending, index) && !serial_ports[index].has_carrier()) {
            initialise_line(index);
            lines.reinit_pending &= ~channel_bit(index);
        }
    }
}

bool has_caller(int index)
{
    return has(lines.modem, index) ? serial_ports[index].has_carrier() : serial_ports[index].has_input();
}

} // namespace

void serial_setup()
{
    const char* chosen_name = std::getenv("SERIAL");
    const char* name = chosen_name ? chosen_name : "serial";
    std::ifstream file{name};
    if (!file)
        refuse_configuration("can't open", name);

    lines = {};
    for (std::string text; std::getline(file, text);) {
        if (text.ends_with('\r'))
            text.pop_back();
        if (!text.empty() && !text.starts_with('#'))
            configure_line(text.substr(0, longest_configuration_line));
    }

    // A directory, say, opens but cannot be read: the game must not go on as if it had no lines.
    if (file.bad())
        refuse_configuration("can't open", name);
    // Once for the process, however often the game is started in it.
    [[maybe_unused]] static const int drains_at_exit = std::atexit(drain_serial_ports);
}

int serial_accept()
{
    rearm_finished_calls();
    const channel_mask free_lines = lines.configured & ~lines.active & ~lines.reinit_pending;
    for (int index = 0; index < serial_port_count; ++index) {
        if (!has(free_lines, index) || !has_caller(index))
            continue;
        initialise_line(index);
        serial_ports[index].take_interruption();
        if (has(lines.modem, index))
            serial_ports[index].answer();
        lines.active |= channel_bit(index);
        return index;
    }
    return -1;
}

channel_mask serial_poll()
{
    channel_mask ready = 0;
    for (int index = 0; index < serial_port_count; ++index) {
        const serial_port& port = serial_ports[index];
        if (port.has_input() || (has(lines.modem, index) && !port.has_carrier()))
            ready |= channel_bit(index);
    }
    return ready & lines.active;
}

bool serial_was_interrupted(int index)
{
    return has(lines.active & ~lines.modem, index) && serial_ports[index].take_interruption();
}

int serial_read(int index, std::span<char> buffer)
{
    return is_connected(index) ? static_cast<int>(serial_ports[index].receive(buffer)) : -1;
}

int serial_write_char(int index, char byte)
{
    if (!is_connected(index))
        return -1;
    serial_ports[index].send(byte);
    return 1;
}

int serial_set_echo(int index, bool on)
{
    if (!is_connected(index))
        return -1;
    serial_ports[index].set_echo(on);
    return 0;
}

int serial_close(int index)
{
    if (!is_connected(index))
        return -1;
    lines.active &= ~channel_bit(index);

    // What this user typed ahead is not for the next one.
    serial_ports[index].discard_input();
    if (has(lines.modem, index)) {
        lines.reinit_pending |= channel_bit(index);
        serial_ports[index].hang_up();

        // If the caller has gone already, the next carrier is a new call, however soon it is seen.
        rearm_finished_calls();
    }
    return 0;
}

void reset_serial_lines()
{
    lines = {};
}

} // namespace corvane
