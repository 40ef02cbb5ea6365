/*
 * Turns a stream of bytes into coloured cells. write sorts out control characters, put_char
 * collects a possible escape sequence, and append sets a cell in line_, which newline copies to
 * the scroll-back. column_ stays below screen_columns, because append starts a new row as soon as
 * one is full. view_top_ counts rows from the start of the scroll-back and matters only while
 * scroll_indicator_ is not 0.
 */
#include "host/console_screen.h"

#include <algorithm>
#include <utility>

namespace corvane {
namespace {

constexpr char escape = 27;
constexpr int scroll_back_cells = 25000;
constexpr std::size_t longest_escape = 19;
constexpr int tab_width = 8;
constexpr int last_column_for_tab = 70;

bool is_digit(char character)
{
    return character >= '0' && character <= '9';
}

/// Whether `character` may stand at `position` in "ESC [ digit, then digits and semicolons, m".
bool fits_escape(std::size_t position, char character)
{
    // The position is the place the character would take, counting ESC as 0, so a sequence has at
    // most 19 characters with its m. "ESC [ m" does not fit, as a digit must come at 2.
    if (position >= longest_escape)
        return false;
    if (position == 1)
        return character == '[';
    return is_digit(character) || (position > 2 && (character == ';' || character == 'm'));
}

} // namespace

int output_area_rows()
{
    return screen_rows() - 2;
}

screen_row row_of(std::string_view text, std::uint8_t attribute)
{
    screen_row row;
    for (std::size_t column = 0; column < row.size(); ++column)
        row[column] = {column < text.size() ? text[column] : ' ', attribute};
    return row;
}

// text_attribute_ is declared ahead of the rows, so it already has its value when they are filled.
console_screen::console_screen(const console_colours& colours)
    : colours_{colours},
      scroll_back_(output_area_rows(), row_of("", text_attribute_)), line_{row_of("", text_attribute_)}
{
}

void console_screen::write(char byte)
{
    if (byte == '\a')
        ring_bell();
    else if (byte == '\b')
        backspace();
    else if (byte == '\t')
        tab();
    else if (byte == '\n')
        newline();
    else if (byte == escape || (byte >= ' ' && byte <= '~'))
        put_char(byte);
}

void console_screen::put_char(char character)
{
    if (!escape_.empty())
        continue_escape(character);
    else if (character == escape)
        escape_ = character;
    else
        append(character);
}

void console_screen::continue_escape(char character)
{
    const bool fits = fits_escape(escape_.size(), character);
    escape_ += character;
    if (!fits) {
        // Uses append rather than put_char, so that the ESC in front is drawn as a cell and does
        // not open a sequence again.
        for (const char text : std::exchange(escape_, {}))
            append(text);
    } else if (character == 'm') {
        apply_escape();
        escape_.clear();
    }
}

void console_screen::apply_escape()
{
    constexpr int beyond_all_parameters = 1000;
    int parameter = 0;
    // For "ESC [ 1;33m" the semicolon applies 1 and the m applies 33. A parameter without digits
    // counts as 0.
    for (const char character : std::string_view{escape_}.substr(2)) {
        if (is_digit(character))
            parameter = std::min(parameter * 10 + (character - '0'), beyond_all_parameters);
        else
            text_attribute_ = apply_graphic_rendition(std::exchange(parameter, 0), text_attribute_, colours_);
    }
}

void console_screen::append(char character)
{
    line_[column_] = {character, text_attribute_};
    if (++column_ == screen_columns)
        newline();
}

void console_screen::blank_rest_of_line()
{
    std::fill(line_.begin() + column_, line_.end(), screen_cell{' ', text_attribute_});
}

void console_screen::newline()
{
    // Clears what was backspaced over, so it is not stored with the row.
    blank_rest_of_line();
    make_room();
    scroll_back_.push_back(line_);
    column_ = 0;
    blank_rest_of_line();
    if (scroll_indicator_ != 0)
        scroll_indicator_ = scroll_indicator_ == '#' ? '*' : '#';
}

void console_screen::backspace()
{
    if (column_ == 0)
        ring_bell();
    else
        --column_;
}

void console_screen::tab()
{
    if (column_ > last_column_for_tab) {
        newline();
        return;
    }
    // From column 3 this fills up to 8, and from 8 up to 16. Within an escape sequence the first
    // blank breaks it off, and its characters are printed.
    do {
        put_char(' ');
    } while (column_ % tab_width != 0);
}

/// Keeps a screenful free, by dropping about four screenfuls at a time.
void console_screen::make_room()
{
    const int rows = screen_rows();
    if ((static_cast<int>(scroll_back_.size()) + rows) * screen_columns <= scroll_back_cells)
        return;
    const int dropped = 4 * (rows - 1);
    scroll_back_.erase(scroll_back_.begin(), scroll_back_.begin() + dropped);
    // The view moves with its rows: on a screen of 25 rows 96 are dropped, and a view at 150
    // continues at 54.
    view_top_ = std::max(view_top_ - dropped, 0);
}

/// Negative when the screen has grown taller than the scroll-back is long.
int console_screen::live_top() const
{
    return static_cast<int>(scroll_back_.size()) - (output_area_rows() - 1);
}

void console_screen::scroll_view(scroll_direction direction, scroll_unit unit)
{
    if (scroll_indicator_ == 0) {
        scroll_indicator_ = '#';
        view_top_ = live_top();
    }
    int rows = 1;
    if (unit == scroll_unit::page)
        rows = output_area_rows();
    else if (unit == scroll_unit::everything)
        rows = static_cast<int>(scroll_back_.size());
    // live_top() has the last word: with 23 rows in the area and 100 stored it is 78, and a page
    // back from there gives 55. When it is negative, so is view_top_, and draw puts blanks there.
    view_top_ = std::min(std::max(view_top_ + static_cast<int>(direction) * rows, 0), live_top());
}

void console_screen::reset_look()
{
    return_to_live();
    text_attribute_ = colours_.text_attribute;
    blank_rest_of_line();
}

void console_screen::draw(std::span<screen_row> area) const
{
    const bool live = scroll_indicator_ == 0;
    int source = live ? live_top() : view_top_;
    for (screen_row& row : area) {
        // Scrolled to the newest rows, the area reaches one row past the scroll-back, which comes
        // out blank.
        const bool stored = source >= 0 && source < static_cast<int>(scroll_back_.size());
        row = stored ? scroll_back_[source] : row_of("", colours_.text_attribute);
        ++source;
    }
    if (live)
        area.back() = line_;
}

} // namespace corvane
