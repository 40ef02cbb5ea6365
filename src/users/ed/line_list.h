// The text in an editor: a ring of lines, each one block, numbered from 1.
//
// Commands name lines by number and mostly visit them in order, so the list
// remembers the line that was reached last, and walks to the next one wanted
// from there, from the top or from the end, whichever is nearest.
#pragma once

#include "values/ptr32.h"

#include <string_view>

namespace corvane {

inline constexpr std::size_t max_ed_line_length = 2048;

/// What is known of all lists together. reset_users_state() gives it its first value again.
struct line_list_totals {
    /// A measure of the work done on all lists, by which a command can tell that it is taking too long.
    std::int64_t steps = 0;
};
inline line_list_totals all_line_lists;

/// The text follows the record.
struct ed_line {
    ptr32<ed_line> previous;
    ptr32<ed_line> next;
    std::uint16_t length = 0;
    bool is_marked = false; ///< still to be visited by a g or v command

    std::string_view text() const { return {reinterpret_cast<const char*>(this + 1), length}; }
};

/// Lives in a block, and has to be emptied before that is freed.
class line_list {
public:
    line_list();
    line_list(const line_list&) = delete;
    line_list& operator=(const line_list&) = delete;

    int count() const { return count_; }

    /// Line 0 exists, and is empty.
    ed_line& at(int number);

    /// Cuts `text` to the longest line. False when memory is short.
    [[nodiscard]] bool insert(int after, std::string_view text);

    /// The same for the text of a line that exists, which stays as it is on failure.
    [[nodiscard]] bool replace(int number, std::string_view text);

    /// Nothing when `last` lies before `first`.
    void erase(int first, int last);

    /// `after` lies outside the range.
    void move(int first, int last, int after);

    void set_mark(int number, bool is_marked);

    /// Unmarks the first marked line and returns its number; 0 when there is none.
    int take_first_mark();

    void gc_mark_lines() const;

private:
    /// Takes the lines out of the ring. They stay linked to each other.
    void unlink(int first, int last);

    ed_line line_zero_;
    ptr32<ed_line> reached_;
    int reached_number_ = 0;
    int count_ = 0;
    int unmarked_lines_ = 0; ///< this many lines at the top are known to have no mark
};

} // namespace corvane
