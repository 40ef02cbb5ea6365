/*
 * Keys and text of the ten consoles pass through one shared record, `consoles`, which
 * console_setup() must fill first. console_accept() turns a request into a bit of `connected`,
 * console_poll() tells which of those consoles are worth a read, and console_read() takes their
 * type-ahead and echoes it on the way. Reading, writing, setting the echo and closing answer -1
 * for a console without that bit.
 */
#include "host/consoles.h"

#include "platform/keyboard.h"
#include "platform/terminal.h"

#include <cstdio>

namespace corvane {
namespace {

bool is_connected(int index)
{
    return check_channel_index(index, channel_bit(console_count) - 1, consoles.connected);
}

bool is_hung_up(const console& each)
{
    // A run that began without a terminal must not count as hung up for lack of one, hence
    // had_terminal.
    return each.hang_up_requested || (consoles.had_terminal && !terminal_is_open());
}

void show_text(int index, std::string_view text)
{
    for (const char byte : text)
        consoles.all[index].screen.write(byte);
    if (index == consoles.current_console)
        consoles.changed = true;
}

std::string echo_of(char key)
{
    if (key == '\b')
        return "\b \b";
    if (key == '\n' || key == '\a' || key == '\033' || (key >= ' ' && key <= '~'))
        return {key};
    // The cast keeps the number within 0 to 255 where char is signed: byte 200 shows as <200>, not
    // <-56>, and a tab as <9>.
    return '<' + std::to_string(static_cast<unsigned char>(key)) + '>';
}

} // namespace

void console_setup()
{
    consoles = {};
    consoles.colours = colours_from_environment();
    open_terminal();
    consoles.had_terminal = terminal_is_open();
    set_up_screen(consoles.colours.adapter);
    set_up_keyboard();
    for (console& each : consoles.all)
        each.screen = console_screen{consoles.colours};
}

void console_shutdown()
{
    std::fputs("\n[DETACHED]\n", stdout);
    restore_terminal();
}

void show_console(int index)
{
    consoles.current_console = index;
    consoles.shown().screen.reset_look();
    consoles.changed = true;
}

int console_accept()
{
    for (int index = 0; index < console_count; ++index) {
        console& candidate = consoles.all[index];
        if (!candidate.connect_request)
            continue;
        candidate.connect_request = false;
        candidate.echo = true;
        consoles.connected |= channel_bit(index);
        consoles.changed = true;
        return index;
    }
    return -1;
}

channel_mask console_poll()
{
    channel_mask ready = 0;
    for (int index = 0; index < console_count; ++index) {
        if (is_hung_up(consoles.all[index]) || !consoles.all[index].type_ahead.empty())
            ready |= channel_bit(index);
    }
    return ready & consoles.connected;
}

int console_read(int index, std::span<char> buffer)
{
    if (!is_connected(index))
        return -1;
    console& source = consoles.all[index];
    if (is_hung_up(source))
        return 0;

    // One line at a time: the answer to it may switch echo off for the next.
    std::size_t count = 0;
    // The newline is tested after it has been copied, so it counts: of "ab\ncd" this takes three
    // characters and leaves "cd".
    for (char key = 0; key != '\n' && count < buffer.size() && count < source.type_ahead.size(); ++count) {
        key = buffer[count] = source.type_ahead[count];
        if (source.echo) {
            show_text(index, echo_of(key));
            // Keys typed while echo is off stay out of the history as well as off the screen.
            consoles.command_history.record(key);
        }
    }
    source.type_ahead.erase(0, count);
    return static_cast<int>(count);
}

int console_write_char(int index, char byte)
{
    if (!is_connected(index))
        return -1;
    show_text(index, {&byte, 1});
    return 1;
}

int console_set_echo(int index, bool on)
{
    if (!is_connected(index))
        return -1;
    consoles.all[index].echo = on;
    return 0;
}

int console_close(int index)
{
    if (!is_connected(index))
        return -1;
    // Left behind, either would reach the console's next user, as a hang-up at once or as input
    // they never typed.
    consoles.all[index].hang_up_requested = false;
    consoles.all[index].type_ahead.clear();
    consoles.connected &= ~channel_bit(index);
    consoles.changed = true;
    return 0;
}

} // namespace corvane
