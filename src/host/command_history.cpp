/*
 * Builds a line key by key and, at LF, puts it at the end of the finished ones, where it becomes
 * the selection. Before a character is added, make_room drops the oldest lines if cells_ and the
 * line being typed would reach history_cells.
 */
#include "host/command_history.h"

#include <algorithm>
#include <utility>

namespace corvane {
namespace {

constexpr std::size_t history_cells = 2000;
constexpr std::size_t cells_dropped_at_once = 500;
constexpr std::size_t tab_width = 8;

} // namespace

void line_history::record(char key)
{
    if (key == '\n') {
        finish_line();
    } else if (key == '\b') {
        if (!typing_.empty())
            typing_.pop_back();
    } else if (key == '\t' || (key >= ' ' && key <= '~')) {
        make_room();
        if (typing_.size() + 1 < history_cells)
            typing_ += key;
    }
}

void line_history::make_room()
{
    if (cells_ + typing_.size() + 1 < history_cells)
        return;
    // Lines of 99 characters count 100 each, so six go: after five, dropped is 500 and the loop
    // still runs.
    for (std::size_t dropped = 0; dropped <= cells_dropped_at_once && !lines_.empty(); lines_.pop_front()) {
        dropped += lines_.front().size() + 1;
        cells_ -= lines_.front().size() + 1;
    }
    // Dropping from the front shifts the indexes, so the selection moves to the newest line.
    selected_ = lines_.empty() ? 0 : lines_.size() - 1;
}

void line_history::finish_line()
{
    if (typing_.empty())
        return;
    // A repeated line only moves to the end, so its cells are already counted.
    if (const auto same = std::find(lines_.begin(), lines_.end(), typing_); same != lines_.end())
        lines_.erase(same);
    else
        cells_ += typing_.size() + 1;
    selected_ = lines_.size();
    lines_.push_back(std::exchange(typing_, {}));
}

bool line_history::select_previous()
{
    if (selected_ == 0)
        return false;
    --selected_;
    return true;
}

bool line_history::select_next()
{
    if (selected_ + 1 >= lines_.size())
        return false;
    ++selected_;
    return true;
}

std::string_view line_history::selected() const
{
    return lines_.empty() ? std::string_view{} : lines_[selected_];
}

std::string line_history::selected_for_display() const
{
    std::string text;
    for (const char character : selected()) {
        // After 3 characters a TAB adds 5 blanks, after 8 it adds 8.
        if (character == '\t')
            text.append(tab_width - text.size() % tab_width, ' ');
        else
            text += character;
    }
    return text;
}

} // namespace corvane
