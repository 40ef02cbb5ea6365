// The ten virtual consoles as a channel device. They share the operator's screen
// and keyboard: one is shown, and a key belongs to the console that was shown
// when it was pressed. The first key on a console without a user asks for a
// connection and is not itself input.
#pragma once

#include "host/channel_device.h"
#include "host/command_history.h"
#include "host/console_screen.h"

namespace corvane {

inline constexpr int console_count = 10;

struct console {
    console_screen screen;
    std::string type_ahead;
    bool echo = false;
    bool connect_request = false;
    bool hang_up_requested = false;
};

/// All that the operator can see of the consoles. reset_host_state() gives it its first value again.
struct console_set {
    console_colours colours;
    std::array<console, console_count> all;
    channel_mask connected = 0;
    int current_console = 0;
    line_history command_history;
    bool changed = true; ///< since the screen was last drawn

    /// Whether the consoles began on the operator's terminal. Once it has gone, nobody can be at one.
    bool had_terminal = false;

    console& shown() { return all[current_console]; }
    bool shown_is_connected() const { return (connected & channel_bit(current_console)) != 0; }
};

inline console_set consoles;

/// Takes over the terminal, if there is one, and shows console 0.
void console_setup();
void console_shutdown();

/// Brings a console onto the screen, live and with the colours that it started with.
void show_console(int index);

/// Connects the lowest console that has asked for it and returns its index; -1 when there is none.
int console_accept();

/// The connected consoles that have keys waiting or were hung up. All are hung up once the terminal has gone.
channel_mask console_poll();

int console_read(int index, std::span<char> buffer);
int console_write_char(int index, char byte);
int console_set_echo(int index, bool on);
int console_close(int index);

} // namespace corvane
