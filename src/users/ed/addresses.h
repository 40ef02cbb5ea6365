// Line addresses and patterns. Each function cuts what it reads off the front of the command's text.
#pragma once

#include "users/ed/ed_buffer.h"

namespace corvane {

/// The last two addresses that were given. With fewer, both are the only one, or the current line.
struct ed_range {
    int line1;
    int line2;
    int address_count;

    /// Gives the range a default for when there was no address.
    ed_range or_else(int default_first, int default_last) const
    {
        return address_count == 0 ? ed_range{default_first, default_last, 0} : *this;
    }

    bool has_lines() const { return line1 >= 1 && line1 <= line2; }
};

/// The addresses in front of a command, all between 0 and the last line. None when one is wrong.
std::optional<ed_range> ed_parse_addresses(ed_buffer& editor, std::string_view& text);

/// Reads a pattern up to `delimiter` or the end, and makes it the editor's pattern; an empty one keeps the last.
/// The closing delimiter stays. False when the editor has no usable pattern afterwards.
bool ed_parse_pattern(ed_buffer& editor, std::string_view& text, char delimiter);

bool line_matches_pattern(ed_buffer& editor, int line);

/// The mark that the letter at the front names; null when there is no such letter.
std::int32_t* ed_parse_mark(ed_buffer& editor, std::string_view& text);

} // namespace corvane
