// The PC's text screen and speaker, played by the operator's terminal.
//
// A picture is rows of 80 cells, each a character and the PC's attribute byte.
// The caller hands over whole pictures and ncurses sends what has changed. A
// terminal that is too small shows what fits; with none, nothing is drawn.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace corvane {

inline constexpr int screen_columns = 80;

/// The bits of the attribute byte.
namespace attribute {
inline constexpr std::uint8_t blue = 0x01;
inline constexpr std::uint8_t green = 0x02;
inline constexpr std::uint8_t red = 0x04;
inline constexpr std::uint8_t intense = 0x08;
inline constexpr std::uint8_t blink = 0x80;

inline constexpr std::uint8_t foreground = red | green | blue;
inline constexpr int background_shift = 4;
inline constexpr std::uint8_t background = foreground << background_shift;
} // namespace attribute

struct screen_cell {
    char character = ' ';
    std::uint8_t attribute = attribute::foreground;

    bool operator==(const screen_cell&) const = default;
};

using screen_row = std::array<screen_cell, screen_columns>;

struct screen_position {
    int row = 0;
    int column = 0;
};

enum class video_adapter { colour, monochrome };

/// Call it once, after open_terminal. A terminal without colours is always monochrome.
void set_up_screen(video_adapter adapter);

/// How many rows a picture has now: the terminal's, within what the video mode allows, and at least 4.
int screen_rows();

/// Changes between the mode of up to 50 rows, in which the screen starts, and that of up to 25.
void toggle_video_mode();

/// Adapts to the size that the terminal has now.
void follow_terminal_size();

/// True when another picture is needed although nothing in it has changed: for a new size, or for the bell.
bool screen_is_stale();

void show_picture(std::span<const screen_row> rows, screen_position cursor);

/// Sounds once with the next picture, however often it is called before.
void ring_bell();

/// Back to the tall video mode, monochrome until set_up_screen, with no picture shown and no bell due: as at program
/// start. The colour pairs that ncurses was given stay with it.
void reset_screen();

} // namespace corvane
