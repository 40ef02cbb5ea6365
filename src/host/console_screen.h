// What one virtual console has printed: a scroll-back of finished rows, the line
// being built, and a terminal emulation that knows colours and nothing else. It
// is plain cells in memory, whether the console is shown or not.
//
// The output area is the screen without the status bar and the history row.
// Live, it holds the newest rows of the scroll-back above the line being built;
// scrolled back, it holds rows of the scroll-back only, and stays in place while
// output goes on.
#pragma once

#include "host/console_colours.h"

#include <deque>
#include <string>

namespace corvane {

enum class scroll_unit { row, page, everything };
enum class scroll_direction { back = -1, forward = 1 };

/// The rows of the output area on the screen as it is now.
int output_area_rows();

class console_screen {
public:
    console_screen() = default;
    explicit console_screen(const console_colours& colours);

    /// Takes printable characters, ESC, BEL, BS, TAB and LF. Any other byte is dropped.
    void write(char byte);

    void scroll_view(scroll_direction direction, scroll_unit unit);
    void return_to_live() { scroll_indicator_ = 0; }

    /// Returns to the live view and to the first colours, and blanks what lies behind the cursor.
    void reset_look();

    /// 0 while the view is live. Otherwise '#' or '*', which take turns as new rows arrive out of sight.
    char scroll_indicator() const { return scroll_indicator_; }

    /// Fills the output_area_rows() rows of `area`.
    void draw(std::span<screen_row> area) const;
    int column() const { return column_; }

private:
    void put_char(char character);
    void continue_escape(char character);
    void apply_escape();
    void append(char character);
    void blank_rest_of_line();
    void newline();
    void backspace();
    void tab();
    void make_room();
    int live_top() const;

    console_colours colours_;
    std::uint8_t text_attribute_ = colours_.text_attribute;
    std::deque<screen_row> scroll_back_;
    screen_row line_; ///< What lies behind the cursor has been backspaced over, and shows until it is overwritten.
    int column_ = 0;
    std::string escape_;
    int view_top_ = 0;
    char scroll_indicator_ = 0;
};

/// A row that begins with as much of `text` as fits.
screen_row row_of(std::string_view text, std::uint8_t attribute);

} // namespace corvane
