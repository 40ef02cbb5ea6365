/*
 * Builds each picture from the shown console, the status bar and the history line, and hands it
 * over whole. update_display first decides whether a frame is due, then moves stray output into
 * the shown console, and draws only if something changed or the screen is stale. A call that comes
 * too early leaves consoles.changed as it is for a later one. The help screen uses the same
 * picture with its upper rows replaced.
 */
#include "host/console_display.h"

#include "config/settings.h"
#include "host/alarm.h"
#include "host/consoles.h"
#include "platform/stray_output.h"
#include "platform/terminal.h"

#include <algorithm>
#include <cstdio>

namespace corvane {
namespace {

constexpr int busy_frame_milliseconds = 30;
constexpr int scroll_indicator_column = 78;
constexpr std::uint8_t history_attribute = attribute::foreground | attribute::intense;

constexpr std::string_view help_text[] = {
    "                          -=[ Help ]=-",
    "",
    "                       Alt-h........Hang Up",
    "                       Alt-s........Spawn",
    "                       Alt-e........Dos Editor",
    "                       Alt-f........Dos File Manager",
    "                       Alt-m........Toggle Video Mode",
    "                       Alt-x........Shutdown Game",
    "                       Alt-z........Help",
    "                       F1-F10.......Virtual Consoles",
    "                       <home>.......Top of Screen Buffer",
    "                       <end>........End of Screen Buffer",
    "                       < ->, <- >...History Buffer",
    "                       <Insert>.....Insert Current History Line",
    "Press Key to Continue.",
};

/// When the screen was last drawn. reset_console_display() gives it its first value again.
struct display_timing {
    // 0 stands for no frame yet, which frame_is_due takes as due.
    std::uint32_t last_frame_stamp = 0;
};
display_timing display;

screen_row draw_status_bar()
{
    char text[screen_columns + 1];
    std::snprintf(text, sizeof text, " #%d  [%s]   MSDOS %s Corvane%s%s %s Driver (Help: Alt-Z) ",
                  static_cast<std::uint8_t>(consoles.current_console + 1),
                  consoles.shown_is_connected() ? "CONNECTED" : "AVAILABLE", port_version, driver_version, patch_level,
                  compat_mode ? "Compat" : "Native");
    screen_row bar = row_of(text, consoles.colours.bar_attribute);
    // Written last, so the indicator shows even over a long text.
    if (const char indicator = consoles.shown().screen.scroll_indicator(); indicator != 0)
        bar[scroll_indicator_column].character = indicator;
    return bar;
}

bool frame_is_due()
{
    // A copy, so that asking whether a frame is due cannot move the stamp of the last one.
    std::uint32_t stamp = display.last_frame_stamp;
    return stamp == 0 || elapsed_milliseconds(stamp) >= busy_frame_milliseconds;
}

void show_stray_output()
{
    for (const char byte : take_stray_output()) {
        consoles.shown().screen.write(byte);
        consoles.changed = true;
    }
}

} // namespace

std::vector<screen_row> compose_console_picture()
{
    // The two rows added below bring the picture to the full screen height.
    std::vector<screen_row> picture(output_area_rows());
    consoles.shown().screen.draw(picture);
    picture.push_back(draw_status_bar());
    picture.push_back(row_of(consoles.command_history.selected_for_display(), history_attribute));
    return picture;
}

void update_display(bool idle)
{
    if (!terminal_is_open() || !(idle || frame_is_due()))
        return;
    // Called for what it does to the stamp; the elapsed time is not used.
    elapsed_milliseconds(display.last_frame_stamp);
    // Must come before the test of consoles.changed, which it may set.
    show_stray_output();
    if (!consoles.changed && !screen_is_stale())
        return;
    consoles.changed = false;
    show_picture(compose_console_picture(), {output_area_rows() - 1, consoles.shown().screen.column()});
}

void show_help_screen()
{
    constexpr int help_rows = std::size(help_text);
    std::vector<screen_row> picture = compose_console_picture();
    for (int row = 0; row < output_area_rows(); ++row)
        picture[row] = row_of(row < help_rows ? help_text[row] : "", consoles.colours.text_attribute);
    // The help has 15 rows, so the cursor goes to row 14, column 22, just behind the prompt.
    show_picture(picture, {help_rows - 1, static_cast<int>(help_text[help_rows - 1].size())});
    // Makes the next update draw the console over the help.
    consoles.changed = true;
}

void reset_console_display()
{
    display = {};
}

} // namespace corvane
