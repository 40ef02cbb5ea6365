// Regular expressions, for the efuns regexp and regexplode and for the editor.
//
// ^ $ . [ ] * | and ( ) are special, as are \< \> and \B for the edges of words;
// + and ? are ordinary. The leftmost match wins, alternatives are tried in their
// order, and * is greedy.
//
// Mistakes are told to the command giver as "ed: ...", which may run any VXC code.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

/// One block that points at nothing: free it with free_block, or hold it in an owned_block.
struct compiled_regexp;

inline constexpr std::size_t regexp_group_count = 10;

/// Views into the text that was searched. Group 0 is the whole match; a group that took no part is empty.
struct regexp_match {
    std::array<std::string_view, regexp_group_count> groups;

    std::string_view whole() const { return groups[0]; }
};

/// Null after a mistake has been told. With `excompatible`, \( and \) group and bare parentheses are ordinary.
[[nodiscard]] compiled_regexp* regexp_compile(std::string_view pattern, bool excompatible = false);

/// The first match in `text` that begins at or behind `from`. Runs no VXC code. A long search costs evaluation ticks,
/// and raises an error when there are none left.
std::optional<regexp_match> regexp_execute(const compiled_regexp& pattern, std::string_view text, std::size_t from = 0);

struct regexp_matches {
    std::vector<std::string_view> kept; ///< the first ones
    std::int64_t count = 0;
};

/// One match after the other, all at the cost of one search. Each begins a new text for ^ and the edges of words.
regexp_matches regexp_execute_repeatedly(const compiled_regexp& pattern, std::string_view text, std::size_t most_kept);

/// Appends `replacement` to `destination`, with & and \0 to \9 standing for the groups of `match`. False, after the
/// mistake has been told, when `destination` and a NUL would not fit in `limit` bytes.
bool regsub(const regexp_match& match, std::string_view replacement, std::string& destination, std::size_t limit);

} // namespace corvane
