// The lines typed at the consoles, oldest first and each only once. One of them
// is selected: the bottom row of the screen shows it, and Insert types it again.
#pragma once

#include <deque>
#include <string>
#include <string_view>

namespace corvane {

class line_history {
public:
    /// A printable character or a TAB extends the line being typed, BS shortens it, and LF ends and selects it.
    void record(char key);

    /// False when there is no such line.
    bool select_previous();
    bool select_next();

    /// Empty while there is no line.
    std::string_view selected() const;

    /// The selected line with its TABs turned into blanks.
    std::string selected_for_display() const;

private:
    void make_room();
    void finish_line();

    std::deque<std::string> lines_;
    std::string typing_;
    std::size_t selected_ = 0;
    std::size_t cells_ = 0; ///< Of the finished lines, each with one for its end.
};

} // namespace corvane
