// A serial port with its resident driver, played by a terminal device: a UART, a
// USB adapter or a pseudo-terminal. Port N is the device that the environment
// variable MUD_COM<N> names, else /dev/ttyS<N-1>.
//
// Both directions are buffered and nothing here blocks; poll_devices moves the
// bytes. A device that is missing or has hung up is closed, has no carrier, loses
// what is sent to it, and is tried again later.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <span>
#include <string>
#include <utility>

namespace corvane {

class serial_port {
public:
    /// Sets the port to 8N1 at `speed` bits a second and turns echo on. What has been received stays.
    void initialise(int speed);

    bool has_carrier() const { return carrier_; }
    bool has_input() const { return !received_.empty(); }

    /// Takes received bytes, 7 bits each and with Enter as one LF (whether it came as CR, LF, CR LF or CR NUL), and
    /// echoes them. Stops after a line, so that a password typed ahead is not echoed before the line that asks for it
    /// has been answered.
    std::size_t receive(std::span<char> buffer);
    void discard_input() { received_.clear(); }

    /// Whether the device has gone away since this was last asked. Whoever was typing on it has left.
    bool take_interruption() { return std::exchange(interrupted_, false); }

    void send(char byte);
    void set_echo(bool on) { echo_ = on; }

    /// Begins a call. Until hang_up a lost carrier stays lost, so the next caller cannot walk into this one's session.
    void answer() { in_call_ = true; }

    /// Ends the call, as soon as what has been sent has had its chance to leave.
    void hang_up();

    // The rest is for poll_devices.

    using time_point = std::chrono::steady_clock::time_point;

    /// Negative while the device is closed.
    int descriptor() const { return descriptor_; }
    bool wants_input() const;
    bool has_output() const { return !unsent_.empty(); }

    /// The device took less than it was last offered, so the rest waits until it has room.
    bool is_blocked() const { return blocked_; }

    void read_device();
    void write_device();
    void close_device();

    /// Does what no event announces: opens the device again, looks at the carrier line, completes a hang-up.
    void tend(time_point now);

private:
    std::string device_name() const;
    void open_device();
    bool configure_device() const;
    void sense_carrier();
    void echo(char byte);
    void finish_hang_up(time_point now);

    int descriptor_ = -1;
    int speed_ = 0; ///< 0 for a port that is not in use
    bool echo_ = true;
    bool carrier_ = false;
    bool has_carrier_line_ = false;
    bool in_call_ = false;
    bool hanging_up_ = false;
    bool after_return_ = false; ///< the last byte was a CR, so an LF or a NUL now belongs to the same Enter
    bool interrupted_ = false;
    bool blocked_ = false;
    time_point not_before_; ///< when to open the device again, or to give up waiting for a hang-up's output
    std::string received_;
    std::string unsent_;
};

inline constexpr int serial_port_count = 16;

/// Port N is at index N - 1. reset_serial_ports() gives each its first value again.
inline std::array<serial_port, serial_port_count> serial_ports;

/// Closes the devices that are open, which drops DTR and so hangs up a modem, and forgets each port's settings and
/// buffers, as at program start: a port is not in use until it is initialised again. What has not been sent is lost.
void reset_serial_ports();

} // namespace corvane
