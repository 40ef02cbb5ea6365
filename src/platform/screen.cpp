/*
 * Draws pictures of PC text cells through ncurses. Each cell's attribute byte becomes a colour
 * pair, or a monochrome look when the terminal has no colours, and the finished lines replace the
 * whole window. The size last drawn and a pending bell are remembered, so that the caller can
 * learn that a redraw is due even for an unchanged picture.
 */
#include "platform/screen.h"

#include "platform/terminal.h"

#include <algorithm>
#include <utility>

#include <sys/ioctl.h>

#define NCURSES_NOMACROS
#include <curses.h>

namespace corvane {
namespace {

constexpr int fewest_rows = 4;
constexpr int short_mode_rows = 25;
constexpr int tall_mode_rows = 50;
constexpr int colour_count = 8;

/// The video mode, and what the terminal was last shown. reset_screen() gives it its first value again.
struct text_screen {
    int mode_rows = tall_mode_rows;
    bool in_colour = false;
    bool bell_due = false;
    int shown_lines = 0;
    int shown_columns = 0;
};
text_screen screen;

/// Light grey on black must be pair 0, which cannot be redefined.
short pair_number(int foreground, int background)
{
    // The foreground is counted down from 7: grey on black is 0 * 8 + (7 - 7) = 0, black on black
    // is 7, and grey on blue is 1 * 8 + 0 = 8. The highest number is 63.
    return static_cast<short>(background * colour_count + (attribute::foreground - foreground));
}

void define_colour_pairs()
{
    // Indexed by the PC's colour number, in which blue is bit 0 and red is bit 2. Curses has these
    // two the other way round, so the numbers cannot be passed on as they are.
    constexpr short pc_colours[colour_count] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                                COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    for (int background = 0; background < colour_count; ++background) {
        for (int foreground = 0; foreground < colour_count; ++foreground) {
            if (const short pair = pair_number(foreground, background); pair != 0)
                init_pair(pair, pc_colours[foreground], pc_colours[background]);
        }
    }
}

chtype monochrome_look(int foreground, int background)
{
    // Attribute 0x70 has foreground 0 on background 7 and is shown in reverse; 0x00 is invisible.
    // Only foreground 1 is underlined, and with a foreground other than 0 the background makes no
    // difference.
    if (foreground == 0)
        return background == 0 ? A_INVIS : A_REVERSE;
    return foreground == attribute::blue ? A_UNDERLINE : A_NORMAL;
}

chtype to_curses(screen_cell cell)
{
    constexpr char escape = 27; // The PC's font has an arrow there.
    const int foreground = cell.attribute & attribute::foreground;
    const int background = (cell.attribute & attribute::background) >> attribute::background_shift;

    // Without the cast, a character above 127 could be negative and its sign bits would spill into
    // the attribute bits of the chtype.
    chtype look = cell.character == escape ? ACS_LARROW : static_cast<unsigned char>(cell.character);
    look |=
        screen.in_colour ? COLOR_PAIR(pair_number(foreground, background)) : monochrome_look(foreground, background);
    if ((cell.attribute & attribute::intense) != 0)
        look |= A_BOLD;
    if ((cell.attribute & attribute::blink) != 0)
        look |= A_BLINK;
    return look;
}

} // namespace

void set_up_screen(video_adapter adapter)
{
    // The order matters: curses must be running before has_colors is asked, and start_color must
    // succeed before pairs are defined.
    screen.in_colour = terminal_is_open() && adapter == video_adapter::colour && has_colors() && start_color() == OK;
    if (screen.in_colour)
        define_colour_pairs();
}

int screen_rows()
{
    // 60 lines give 50 rows in the tall mode and 25 in the short one. 2 lines still give 4, of
    // which show_picture draws the first 2.
    return terminal_is_open() ? std::clamp(LINES, fewest_rows, screen.mode_rows) : short_mode_rows;
}

void toggle_video_mode()
{
    screen.mode_rows = screen.mode_rows == tall_mode_rows ? short_mode_rows : tall_mode_rows;
}

void follow_terminal_size()
{
    winsize size{};
    if (!terminal_is_open() || ioctl(terminal_output(), TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0)
        return;
    // resizeterm updates LINES and COLS, and by these screen_is_stale notices the new size.
    if (is_term_resized(size.ws_row, size.ws_col))
        resizeterm(size.ws_row, size.ws_col);
}

bool screen_is_stale()
{
    return terminal_is_open() && (screen.bell_due || screen.shown_lines != LINES || screen.shown_columns != COLS);
}

void show_picture(std::span<const screen_row> rows, screen_position cursor)
{
    if (!terminal_is_open())
        return;
    screen.shown_lines = LINES;
    screen.shown_columns = COLS;

    werase(stdscr);
    for (int row = 0; row < std::min(static_cast<int>(rows.size()), LINES); ++row) {
        std::array<chtype, screen_columns> line{};
        std::transform(rows[row].begin(), rows[row].end(), line.begin(), to_curses);
        // Writes without wrapping, so a line wider than the terminal is cut at the right edge.
        mvwaddchnstr(stdscr, row, 0, line.data(), screen_columns);
    }
    wmove(stdscr, std::min(cursor.row, LINES - 1), std::min(cursor.column, COLS - 1));
    wrefresh(stdscr);
    if (std::exchange(screen.bell_due, false))
        beep();
}

void ring_bell()
{
    screen.bell_due = true;
}

void reset_screen()
{
    screen = {};
}

} // namespace corvane
