// The words of a command as the compatibility mode's parse_command sees them:
// parted by blanks and control characters, of bounded length, and compared in lower case.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace corvane {

/// Blanks and control characters.
constexpr bool parts_words(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

std::string in_lower_case(std::string_view text);

class command_cursor {
public:
    explicit command_cursor(std::string_view command);

    bool at_end() const { return position_ == words_.size(); }

    /// The next word in lower case; empty at the end.
    std::string peek() const { return at_end() ? "" : in_lower_case(words_[position_]); }

    /// Passes the next word and returns it as it was typed; empty at the end.
    std::string_view take() { return at_end() ? std::string_view{} : words_[position_++]; }

    /// Passes the next word if it is `word`, which is in lower case.
    bool accept(std::string_view word) { return peek() == word && !take().empty(); }

    std::size_t position() const { return position_; }
    void return_to(std::size_t earlier) { position_ = earlier; }

    /// The next word as a count, which "a" and "an" are too. Less than 1 when it is none.
    int peek_count() const;

private:
    std::vector<std::string> words_;
    std::size_t position_ = 0;
};

} // namespace corvane
