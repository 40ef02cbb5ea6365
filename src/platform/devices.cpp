#include "platform/devices.h"

#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/serial_port.h"
#include "platform/terminal.h"

#include <algorithm>

#include <poll.h>
#include <unistd.h>

namespace corvane {
namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;
using std::chrono::steady_clock;

/// How often to look for what wakes no poll: a carrier line, a device that has come back, a new terminal size.
constexpr milliseconds tending_interval = 200ms;

/// A busy game asks after every command, and a poll costs more than a small command does.
constexpr auto shortest_poll_interval = 500us;

constexpr short gone = POLLHUP | POLLERR | POLLNVAL;

/// When the devices were last polled, and when they are next to be tended. reset_devices() gives it its first value.
struct device_schedule {
    steady_clock::time_point last_poll;
    steady_clock::time_point next_tending;
};
device_schedule schedule;

void send_buffered_output()
{
    for (serial_port& port : serial_ports) {
        if (port.has_output() && !port.is_blocked())
            port.write_device();
    }
}

void tend_devices(steady_clock::time_point now)
{
    schedule.next_tending = now + tending_interval;
    for (serial_port& port : serial_ports)
        port.tend(now);
    follow_terminal_size();
}

pollfd watch(const serial_port& port)
{
    const int events = (port.wants_input() ? POLLIN : 0) | (port.has_output() ? POLLOUT : 0);
    return {port.descriptor(), static_cast<short>(events), 0};
}

void serve_port(serial_port& port, short events)
{
    if ((events & POLLOUT) != 0)
        port.write_device();
    if ((events & POLLIN) != 0)
        port.read_device();
    else if ((events & gone) != 0)
        port.close_device();
}

void serve_terminal(short events)
{
    if ((events & gone) != 0)
        restore_terminal();
    else if ((events & POLLIN) != 0)
        notice_keys();
}

void serve_ready_devices(milliseconds timeout)
{
    std::array<pollfd, serial_port_count + 1> watched{};
    std::transform(serial_ports.begin(), serial_ports.end(), watched.begin(), watch);
    watched.back() = {terminal_is_open() ? STDIN_FILENO : -1, POLLIN, 0};

    if (poll(watched.data(), watched.size(), static_cast<int>(timeout.count())) < 0) {
        follow_terminal_size(); // The signal that has interrupted the wait may be the one for a new size.
        return;
    }
    for (int index = 0; index < serial_port_count; ++index)
        serve_port(serial_ports[index], watched[index].revents);
    serve_terminal(watched.back().revents);
}

} // namespace

void poll_devices(milliseconds patience)
{
    send_buffered_output();

    const auto now = steady_clock::now();
    if (keys_may_wait())
        patience = 0ms;
    if (now >= schedule.next_tending) {
        tend_devices(now);
        patience = 0ms; // It may have found a carrier.
    } else if (patience <= 0ms && now - schedule.last_poll < shortest_poll_interval) {
        return;
    }
    serve_ready_devices(std::clamp(patience, 0ms, std::chrono::ceil<milliseconds>(schedule.next_tending - now)));
    schedule.last_poll = steady_clock::now();
}

void reset_devices()
{
    schedule = {};
}

void drain_serial_ports()
{
    const auto deadline = steady_clock::now() + 1s;
    const auto has_output = [](const serial_port& port) { return port.has_output(); };
    while (std::any_of(serial_ports.begin(), serial_ports.end(), has_output) && steady_clock::now() < deadline)
        serve_ready_devices(tending_interval);
}

} // namespace corvane
