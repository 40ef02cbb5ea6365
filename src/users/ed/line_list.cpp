/*
 * Implements a ring of separately allocated lines in which line_zero_ stands both before the first
 * line and behind the last. at() finds a line by number and moves a cursor, reached_ with
 * reached_number_, from which the next call starts. A change to the ring must therefore leave that
 * cursor on a line that still exists, under its right number.
 */
#include "users/ed/line_list.h"

#include "values/allocator.h"
#include "values/gc_services.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace corvane {
namespace {

/// What is done with a line once it is found counts as this many steps along the list, and one per character.
constexpr int steps_per_visit = 64;

void link_behind(ed_line& before, ed_line& first, ed_line& last)
{
    last.next = before.next;
    last.next->previous = &last;
    first.previous = &before;
    before.next = &first;
}

} // namespace

line_list::line_list() : line_zero_{&line_zero_, &line_zero_}, reached_{&line_zero_} {}

ed_line& line_list::at(int number)
{
    const int distance = std::abs(number - reached_number_);
    if (number < distance || count_ + 1 - number < distance) {
        reached_ = &line_zero_;
        reached_number_ = number <= count_ / 2 ? 0 : count_ + 1;
    }
    all_line_lists.steps += steps_per_visit + std::abs(number - reached_number_);
    for (; reached_number_ < number; ++reached_number_)
        reached_ = reached_->next;
    for (; reached_number_ > number; --reached_number_)
        reached_ = reached_->previous;
    all_line_lists.steps += reached_->length;
    return *reached_;
}

bool line_list::insert(int after, std::string_view text)
{
    text = text.substr(0, max_ed_line_length);
    void* const block = allocate_block(sizeof(ed_line) + text.size());
    if (!block)
        return false;
    text.copy(static_cast<char*>(block) + sizeof(ed_line), text.size());
    ed_line& line = *new (block) ed_line{{}, {}, static_cast<std::uint16_t>(text.size())};
    // The cursor ends up on the line before the new one, whose number does not change.
    link_behind(at(after), line, line);
    ++count_;
    return true;
}

bool line_list::replace(int number, std::string_view text)
{
    if (!insert(number, text))
        return false;
    erase(number, number);
    return true;
}

void line_list::unlink(int first, int last)
{
    ed_line& behind = *at(last).next;
    // Comes after at(last), so that the cursor moves off the lines being removed.
    ed_line& before = at(first - 1);
    before.next = &behind;
    behind.previous = &before;
    count_ -= last - first + 1;
    unmarked_lines_ = std::min(unmarked_lines_, first - 1);
}

void line_list::erase(int first, int last)
{
    if (last < first)
        return;
    ed_line* line = &at(first);
    unlink(first, last);
    for (int number = first; number <= last; ++number)
        free_block(std::exchange(line, line->next.get()));
}

void line_list::move(int first, int last, int after)
{
    const int moved = last - first + 1;
    ed_line& first_line = at(first);
    ed_line& last_line = at(last);
    unlink(first, last);
    link_behind(at(after < first ? after : after - moved), first_line, last_line);
    count_ += moved;
    unmarked_lines_ = std::min(unmarked_lines_, after);
}

void line_list::set_mark(int number, bool is_marked)
{
    at(number).is_marked = is_marked;
    unmarked_lines_ = std::min(unmarked_lines_, number - 1);
}

int line_list::take_first_mark()
{
    // Starts behind the lines known to be unmarked, so repeated calls do not walk the top of the
    // list again.
    for (ed_line* line = at(unmarked_lines_).next; line != &line_zero_; line = line->next) {
        ++all_line_lists.steps;
        ++unmarked_lines_;
        if (std::exchange(line->is_marked, false))
            return unmarked_lines_;
    }
    return 0;
}

void line_list::gc_mark_lines() const
{
    for (const ed_line* line = line_zero_.next; line != &line_zero_; line = line->next)
        gc_mark_block(line);
}

} // namespace corvane
