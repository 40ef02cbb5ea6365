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

void (*shutdown_action)() = nullptr;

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

void beep_unless(bool done)
{
    if (!done)
        ring_bell();
}

void type_character(char character)
{
    console& shown = consoles.shown();
    shown.screen.return_to_live();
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
    const std::string_view line = consoles.command_history.selected();
    beep_unless(!line.empty());
    for (const char character : line)
        type_character(character);
}

void run_program_named_by(const char* variable)
{
    if (const char* command_line = std::getenv(variable))
        run_on_terminal(command_line);
}

/// Returns the key that ended the help, unless the terminal went away first.
std::optional<key_code> show_help_until_key()
{
    std::optional<key_code> pressed;
    while (!pressed && terminal_is_open()) {
        show_help_screen();
        poll_devices(std::chrono::seconds{1});
        pressed = read_key();
    }
    return pressed;
}

void handle_view_key(key_code code)
{
    for (const scroll_key& entry : scroll_keys) {
        if (entry.code == code) {
            consoles.shown().screen.scroll_view(entry.direction, entry.unit);
            return;
        }
    }
    consoles.shown().screen.return_to_live();
    if (code >= key::f1 && code <= key::f10)
        consoles.current_console = code - key::f1;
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
        consoles.shown().hang_up_requested = consoles.shown_is_connected();
        return;
    case key::alt_x:
        return shutdown_action();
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

} // namespace

void set_shutdown_key_action(void (*shut_down)())
{
    shutdown_action = shut_down;
}

void poll_keys()
{
    std::optional<key_code> pressed = read_key();

    // A character that ends the help is used up by that; a key with a function of its own still has it.
    while (pressed == key::alt_z) {
        pressed = show_help_until_key();
        if (pressed && normalised(*pressed) < key::first_extended)
            return;
    }
    if (pressed)
        handle_key(*pressed);
}

void handle_key(key_code code)
{
    code = normalised(code);
    consoles.changed = true;
    if (code < key::first_extended)
        type_character(static_cast<char>(code));
    else
        handle_extended_key(code);
}

} // namespace corvane
