/*
 * Takes keys from the terminal one at a time and sorts them: characters go to the shown console's
 * type-ahead, the rest to handle_extended_key and from there to handle_view_key. handle_key marks
 * the consoles as changed, so that the next update_display draws the result. The help loop reads
 * keys itself and calls handle_extended_key directly. Shutdown goes through keys.shutdown_action,
 * which set_shutdown_key_action must have set before Alt-X is pressed.
 */
#include "host/console_keys.h"

#include "host/console_display.h"
#include "host/consoles.h"
#include "platform/devices.h"
#include "platform/programs.h"
#include "platform/terminal.h"

#include <cstdlib>

namespace corvane {
namespace {

constexpr std::size_t type_ahead_limit = 256;
constexpr key_code rubout = 127;

/// So that an endless stream of keys cannot hold up the game.
constexpr int most_keys_in_one_poll = 4096;

/// What the keys call upon. reset_console_keys() gives it its first value again.
struct key_actions {
    void (*shutdown_action)() = nullptr;
};
key_actions keys;

struct scroll_key {
    key_code code;
    scroll_direction direction;
    scroll_unit unit;
};

constexpr scroll_key scroll_keys[] = {
    {key::home, scroll_direction::back, scroll_unit::everything},
    {key::up, scroll_direction::back, scroll_unit::row},
    {key::page_up, scroll_direction::back, scroll_unit::page},
    {key::end, scroll_direction::forward, scroll_unit::everything},
    {key::down, scroll_direction::forward, scroll_unit::row},
    {key::page_down, scroll_direction::forward, scroll_unit::page},
};

key_code normalised(key_code code)
{
    if (code == key::del || code == rubout)
        return '\b';
    if (code == key::shift_tab)
        return '\t';
    return code == '\r' ? '\n' : code;
}

// Normalised first, so Delete and Shift-Tab count as the characters they are turned into.
bool is_character(key_code code)
{
    return normalised(code) < key::first_extended;
}

void beep_unless(bool done)
{
    if (!done)
        ring_bell();
}

void type_character(char character)
{
    console& shown = consoles.shown();
    shown.screen.return_to_live();
    // At a console without a connection the first character only asks for one and is not stored:
    // of "abc", b and c reach the type-ahead while the request stands.
    if (!consoles.shown_is_connected() && !shown.connect_request)
        shown.connect_request = true;
    else if (shown.type_ahead.size() < type_ahead_limit)
        shown.type_ahead += character;
    else
        ring_bell();
}

void type_history_line()
{
    consoles.shown().screen.return_to_live();
    // The view points into the history, which type_character does not touch. The line holds no LF,
    // so the operator still has to end it.
    const std::string_view line = consoles.command_history.selected();
    beep_unless(!line.empty());
    for (const char character : line)
        type_character(character);
}

void run_program_named_by(const char* variable)
{
    if (const char* command_line = std::getenv(variable)) {
        run_on_terminal(command_line);
        // The program had the terminal, so the console is shown again.
        show_console(consoles.current_console);
    }
}

void handle_view_key(key_code code)
{
    // Scroll keys leave early; any other key that arrives here ends the scrolled view, even one
    // without a function.
    for (const scroll_key& entry : scroll_keys) {
        if (entry.code == code) {
            consoles.shown().screen.scroll_view(entry.direction, entry.unit);
            return;
        }
    }
    consoles.shown().screen.return_to_live();
    // F3 gives console 2. The codes from F1 to F10 have to be consecutive.
    if (code >= key::f1 && code <= key::f10)
        show_console(code - key::f1);
}

void handle_extended_key(key_code code)
{
    switch (code) {
    case key::alt_e:
        return run_program_named_by("MUD_EDITOR");
    case key::alt_s:
        return run_program_named_by("COMSPEC");
    case key::alt_f:
        return run_program_named_by("MUD_FILEMANAGER");
    case key::alt_h:
        // Takes the connection's state as its value, so the key leaves no request at a console
        // without a connection.
        consoles.shown().hang_up_requested = consoles.shown_is_connected();
        return;
    case key::alt_x:
        return keys.shutdown_action();
    case key::alt_m:
        return toggle_video_mode();
    case key::left:
        return beep_unless(consoles.command_history.select_previous());
    case key::right:
        return beep_unless(consoles.command_history.select_next());
    case key::insert:
        return type_history_line();
    default:
        return handle_view_key(code);
    }
}

/// The character that ends the help is used up by that. The other keys keep their functions meanwhile.
void show_help_until_character()
{
    while (terminal_is_open()) {
        // Drawn again on each round, since a key handled below may have changed the picture.
        show_help_screen();
        poll_devices(std::chrono::seconds{1});
        const std::optional<key_code> pressed = read_key();
        if (pressed && is_character(*pressed))
            break;
        // Alt-Z lands in the default case there, so the help never opens inside itself.
        if (pressed)
            handle_extended_key(*pressed);
    }
    show_console(consoles.current_console);
}

} // namespace

void set_shutdown_key_action(void (*shut_down)())
{
    keys.shutdown_action = shut_down;
}

void reset_console_keys()
{
    keys = {};
}

void poll_keys()
{
    for (int count = 0; count < most_keys_in_one_poll && !consoles.shown().type_ahead.ends_with('\n'); ++count) {
        const std::optional<key_code> pressed = read_key();
        if (!pressed)
            return;
        handle_key(*pressed);
        if (!is_character(*pressed))
            return;
    }
}

void handle_key(key_code code)
{
    consoles.changed = true;
    if (is_character(code))
        type_character(static_cast<char>(normalised(code)));
    else if (code == key::alt_z)
        show_help_until_character();
    else
        handle_extended_key(code);
}

} // namespace corvane
