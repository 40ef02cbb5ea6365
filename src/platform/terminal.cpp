#include "platform/terminal.h"

#include "platform/stray_output.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#define NCURSES_NOMACROS
#include <curses.h>

namespace corvane {
namespace {

enum terminal_state { closed, in_use, lent };

/// The terminal, and what taking it over has made. reset_terminal() gives it back and gives this its first value.
struct operator_terminal {
    volatile std::sig_atomic_t state = closed;
    int output = -1;
    termios original_modes{};

    /// What undoes ncurses' settings. It is put together beforehand because a signal handler cannot call endwin.
    char farewell[256]{};

    /// ncurses' screen and the stream on `output` that it writes to; null until they are made.
    SCREEN* screen = nullptr;
    std::FILE* stream = nullptr;
};
operator_terminal terminal;

/// Empty when the terminal lacks the capability. Padding, which only ncurses could expand, is left out.
std::string_view sequence_for(const char* capability)
{
    const char* description = tigetstr(capability);
    const std::string_view sequence = description ? description : "";
    return sequence.substr(0, sequence.find("$<"));
}

void send_to_terminal(std::string_view bytes)
{
    [[maybe_unused]] const auto written = write(terminal.output, bytes.data(), bytes.size());
}

void compose_farewell()
{
    std::size_t length = 0;
    for (const char* capability : {"sgr0", "op", "clear", "cnorm", "rmkx", "rmcup"})
        length += sequence_for(capability).copy(terminal.farewell + length, sizeof terminal.farewell - 1 - length);
}

/// The standard input may have been opened for reading only.
int open_for_output()
{
    const char* name = ttyname(STDIN_FILENO);
    const int descriptor = name ? open(name, O_RDWR | O_NOCTTY | O_CLOEXEC) : -1;
    return descriptor >= 0 ? descriptor : fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
}

/// False, with nothing set up, for a type that is unknown or cannot place the cursor.
bool start_screen(const char* terminal_type, std::FILE* stream)
{
    SCREEN* const screen = newterm(terminal_type, stream, stdin);
    if (screen == nullptr)
        return false;
    if (!sequence_for("cup").empty()) {
        terminal.screen = screen;
        return true;
    }
    endwin();
    delscreen(screen);
    return false;
}

bool start_curses()
{
    constexpr int escape_delay_milliseconds = 25;

    std::FILE* stream = fdopen(terminal.output, "w");
    if (stream == nullptr)
        return false;
    terminal.stream = stream;
    use_env(false);
    use_tioctl(true);
    if (!start_screen(nullptr, stream) && !start_screen("vt100", stream))
        return false;
    raw();
    noecho();
    nonl();
    keypad(stdscr, true);
    nodelay(stdscr, true);
    typeahead(-1);
    set_escdelay(escape_delay_milliseconds);
    return true;
}

} // namespace

void open_terminal()
{
    if (tcgetattr(STDIN_FILENO, &terminal.original_modes) != 0)
        return;
    terminal.output = open_for_output();
    // Once for the process, however often the game is started in it.
    [[maybe_unused]] static const int restores_at_exit = std::atexit(restore_terminal);
    std::fflush(stdout);
    if (!start_curses())
        return;
    compose_farewell();
    terminal.state = in_use;
    capture_stray_output();
}

void restore_terminal()
{
    std::fflush(stdout);
    give_back_terminal_in_handler();
}

void give_back_terminal_in_handler()
{
    if (terminal.state == closed)
        return;
    if (terminal.state == in_use) {
        send_to_terminal(terminal.farewell);
        tcsetattr(terminal.output, TCSANOW, &terminal.original_modes);
    }
    terminal.state = closed;
    release_stray_output();
}

bool terminal_is_open()
{
    return terminal.state != closed;
}

bool terminal_is_lent()
{
    return terminal.state == lent;
}

int terminal_output()
{
    return terminal.output;
}

void lend_terminal()
{
    endwin();
    terminal.state = lent;
    send_to_terminal(sequence_for("clear"));
}

void reclaim_terminal()
{
    terminal.state = in_use;
    clearok(curscr, true);
    wrefresh(stdscr);
}

void reset_terminal()
{
    // The farewell has undone what ncurses set, as endwin would; the screen's storage is all that is left.
    restore_terminal();
    if (terminal.screen)
        delscreen(terminal.screen);
    if (terminal.stream)
        std::fclose(terminal.stream);
    else if (terminal.output >= 0)
        close(terminal.output);
    terminal = {};
}

} // namespace corvane
