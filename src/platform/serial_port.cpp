/*
 * Moves bytes between terminal devices and two buffers per port, and follows each device through
 * opening, calls and hang-ups. read_device tidies the input into received_, from which receive
 * hands out at most a line and echoes it into unsent_, and write_device sends that on. tend has to
 * be called regularly, since it alone reopens closed devices, notices a lost carrier and completes
 * a hang-up. One time field, not_before_, serves both as the earliest reopening and as the
 * hang-up's deadline.
 */
#include "platform/serial_port.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <utility>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace corvane {
namespace {

using namespace std::chrono_literals;
using std::chrono::steady_clock;

constexpr std::size_t receive_limit = 4096;
constexpr std::size_t send_limit = 1 << 20;
constexpr std::size_t send_batch = 4096;
constexpr char seven_bits = 0x7f;
constexpr char rubout = 0x7f;

/// Also how long DTR stays down, which a modem needs to notice a hang-up.
constexpr auto reopen_delay = 500ms;
constexpr auto hang_up_patience = 5s;

speed_t speed_code(int speed)
{
    constexpr std::pair<int, speed_t> codes[] = {{300, B300},   {1200, B1200},   {2400, B2400},
                                                 {9600, B9600}, {19200, B19200}, {38400, B38400}};
    for (const auto& [known_speed, code] : codes) {
        if (known_speed == speed)
            return code;
    }
    // A speed that is not in the table, such as 4800, is run at 2400.
    return B2400;
}

bool is_transient(int error)
{
    return error == EAGAIN || error == EINTR;
}

} // namespace

void serial_port::initialise(int speed)
{
    echo_ = true;
    // The new speed is stored before the comparison because configure_device reads speed_. An open
    // device is left alone when the speed stays the same.
    if (std::exchange(speed_, speed) != speed && descriptor_ >= 0)
        configure_device();
    tend(steady_clock::now());
}

std::size_t serial_port::receive(std::span<char> buffer)
{
    const std::size_t line_end = received_.find('\n');
    // With "ab\ncd" waiting and room for 80, this takes the 3 bytes up to and including the LF and
    // leaves "cd". Without an LF it takes whatever is there, so a caller may get part of a line.
    const std::size_t count = std::min(buffer.size(), line_end == std::string::npos ? received_.size() : line_end + 1);
    received_.copy(buffer.data(), count);
    received_.erase(0, count);
    if (echo_) {
        for (const char byte : buffer.first(count))
            echo(byte);
    }
    return count;
}

void serial_port::echo(char byte)
{
    if (byte == '\b' || byte == rubout) {
        // Steps back, blanks the character and steps back again.
        for (const char erasing : {'\b', ' ', '\b'})
            send(erasing);
        return;
    }
    if (byte == '\n')
        send('\r');
    send(byte);
}

void serial_port::send(char byte)
{
    if (descriptor_ < 0 || unsent_.size() >= send_limit)
        return;
    unsent_.push_back(byte);
    // Long output starts to leave at each multiple of 4096 waiting bytes; a shorter rest stays for
    // a later write_device.
    if (unsent_.size() % send_batch == 0)
        write_device();
}

void serial_port::hang_up()
{
    // Cleared even when the device is already closed, because tend does not reopen a port that is
    // in a call.
    in_call_ = false;
    if (descriptor_ < 0)
        return;
    hanging_up_ = true;
    not_before_ = steady_clock::now() + hang_up_patience;
}

bool serial_port::wants_input() const
{
    // This is no hard limit: with 4095 bytes waiting, one more read can bring received_ to 8191.
    return received_.size() < receive_limit;
}

void serial_port::read_device()
{
    char bytes[receive_limit];
    const ssize_t count = read(descriptor_, bytes, sizeof bytes);
    if (count <= 0) {
        // A count of 0 is the end of the input and leaves errno unset, so it is tested first.
        if (count == 0 || !is_transient(errno))
            close_device();
        return;
    }
    for (const char raw : std::span{bytes, static_cast<std::size_t>(count)}) {
        const char byte = static_cast<char>(raw & seven_bits);
        // A telnet client sends CR NUL for a CR alone.
        const bool ends_same_enter = std::exchange(after_return_, byte == '\r') && (byte == '\n' || byte == '\0');
        if (!ends_same_enter)
            received_.push_back(byte == '\r' ? '\n' : byte);
    }
}

void serial_port::write_device()
{
    const ssize_t count = write(descriptor_, unsent_.data(), unsent_.size());
    if (count >= 0)
        unsent_.erase(0, static_cast<std::size_t>(count));
    else if (!is_transient(errno))
        unsent_.clear();
    blocked_ = has_output();
}

void serial_port::close_device()
{
    // Closing a UART waits for its output to drain, which a dead line never lets it do.
    if (has_carrier_line_)
        tcflush(descriptor_, TCOFLUSH);
    // has_carrier_line_ and in_call_ keep their values: finish_hang_up still reads the first, and
    // the second keeps tend from reopening the device before hang_up. Received bytes also stay
    // readable until the next opening.
    close(std::exchange(descriptor_, -1));
    carrier_ = hanging_up_ = after_return_ = blocked_ = false;
    interrupted_ = true;
    unsent_.clear();
    not_before_ = steady_clock::now() + reopen_delay;
}

void serial_port::tend(time_point now)
{
    if (descriptor_ < 0) {
        if (speed_ != 0 && !in_call_ && now >= not_before_)
            open_device();
    } else if (hanging_up_) {
        finish_hang_up(now);
    } else if (has_carrier_line_) {
        sense_carrier();
        if (in_call_ && !carrier_)
            close_device();
    }
}

void serial_port::finish_hang_up(time_point now)
{
    int queued = 0;
    if (has_carrier_line_)
        ioctl(descriptor_, TIOCOUTQ, &queued);
    // Waits for our own buffer and for the driver's queue, which is asked only on devices with
    // modem lines, but no longer than the deadline that hang_up set.
    if ((has_output() || queued > 0) && now < not_before_)
        return;
    close_device();

    // Whether a real modem has let go is seen only when its device is open again.
    carrier_ = has_carrier_line_;
}

std::string serial_port::device_name() const
{
    // The port finds its number from its place in serial_ports, so this works only for elements of
    // that array. The first has index 0 and gets MUD_COM1 or /dev/ttyS0.
    const auto index = this - serial_ports.data();
    const char* name = std::getenv(("MUD_COM" + std::to_string(index + 1)).c_str());
    return name ? name : "/dev/ttyS" + std::to_string(index);
}

void serial_port::open_device()
{
    carrier_ = has_carrier_line_ = false;
    // Set before the attempt, so that a missing device is tried again only after the delay.
    not_before_ = steady_clock::now() + reopen_delay;
    // O_NONBLOCK also keeps the opening from waiting for a carrier, and O_NOCTTY keeps the line
    // from becoming the process's controlling terminal.
    descriptor_ = open(device_name().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor_ < 0)
        return;
    if (!configure_device()) {
        close_device();
        return;
    }
    received_.clear();
    sense_carrier();
}

bool serial_port::configure_device() const
{
    termios modes{};
    if (tcgetattr(descriptor_, &modes) != 0)
        return false;
    cfmakeraw(&modes);
    modes.c_iflag &= ~tcflag_t{IXOFF};
    modes.c_cflag &= ~tcflag_t{CSTOPB};
    // CLOCAL makes the driver ignore the carrier, which sense_carrier watches instead. HUPCL drops
    // DTR at the last close, and so hangs up a modem.
    modes.c_cflag |= CREAD | CLOCAL | HUPCL;
    cfsetspeed(&modes, speed_code(speed_));
    return tcsetattr(descriptor_, TCSANOW, &modes) == 0;
}

void serial_port::sense_carrier()
{
    int lines = 0;
    // A device without modem lines, such as a pseudo-terminal, refuses this request and counts as
    // having a carrier while it is open.
    has_carrier_line_ = ioctl(descriptor_, TIOCMGET, &lines) == 0;
    carrier_ = !has_carrier_line_ || (lines & TIOCM_CAR) != 0;
}

void reset_serial_ports()
{
    for (serial_port& port : serial_ports) {
        // Closed first, since the assignment below would overwrite the descriptor and leave the
        // device open.
        if (port.descriptor() >= 0)
            port.close_device();
        port = {};
    }
}

} // namespace corvane
