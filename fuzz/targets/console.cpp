// The consoles, without a game: output bytes, the operator's keys and a terminal that changes its size.
// A byte is output to the console on show, unless it is one of the four that take the next byte as an operand.

#include "harness/seams.h"
#include "harness/target.h"
#include "host/channels.h"
#include "host/console_display.h"
#include "host/console_keys.h"
#include "host/consoles.h"

namespace corvane {
namespace {

enum action : char { press_key = 1, press_extended_key, resize_terminal, repeat_line_feed };

constexpr int fewest_rows = 4;
constexpr int most_rows = 50;

/// Whatever else is in a cell would reach the operator's terminal as a control character.
bool can_be_shown(char character)
{
    return character == '\033' || (character >= ' ' && character <= '~');
}

void check_picture()
{
    const std::vector<screen_row> picture = compose_console_picture();
    if (std::ssize(picture) != simulated_screen_rows)
        report_finding("the picture does not fit the screen");
    for (const screen_row& row : picture) {
        for (const screen_cell cell : row) {
            if (!can_be_shown(cell.character))
                report_finding("the picture holds a control character");
        }
    }
}

/// As the input loop does.
void serve_users()
{
    channel_accept();
    for (int channel = 0; channel < console_count; ++channel) {
        char line[100];
        if (channel_poll(channel_bit(channel)) != 0 && channel_read(channel, line) == 0)
            channel_close(channel);
    }
}

void write_to_shown_console(std::string_view bytes)
{
    if (consoles.shown_is_connected())
        channel_write(consoles.current_console, bytes);
}

void perform(action what, std::uint8_t operand)
{
    if (what == repeat_line_feed)
        write_to_shown_console(std::string(operand, '\n'));
    else if (what == resize_terminal)
        simulated_screen_rows = fewest_rows + operand % (most_rows - fewest_rows + 1);
    else
        handle_key(static_cast<key_code>(what == press_key ? operand : key::first_extended + operand));
}

void start_consoles()
{
    simulated_screen_rows = most_rows / 2;
    consoles = {};
    set_shutdown_key_action([] {});
    handle_key('\n');
    channel_accept();
}

} // namespace

void try_input(std::string_view input)
{
    start_consoles();
    for (std::size_t at = 0; at < input.size(); ++at) {
        const char byte = input[at];
        if (byte >= press_key && byte <= repeat_line_feed && at + 1 < input.size()) {
            perform(static_cast<action>(byte), static_cast<std::uint8_t>(input[++at]));
            if (byte != press_key)
                check_picture();
        } else {
            serve_users();
            write_to_shown_console({&byte, 1});
        }
    }
    serve_users();
    check_picture();
}

} // namespace corvane
