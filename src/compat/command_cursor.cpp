/*
 * Cuts a command into words once, when the cursor is made, and reads the next one as a count on
 * request.
 */
#include "compat/command_cursor.h"

#include "text/english_words.h"
#include "text/letter_case.h"
#include "text/parse_request.h"

#include <algorithm>

namespace corvane {
namespace {

// What a word has beyond this is dropped, not made into another word.
constexpr std::size_t max_word_length = 199;

} // namespace

std::string in_lower_case(std::string_view text)
{
    std::string lower{text};
    for (char& c : lower)
        c = lower_case_of(c);
    return lower;
}

command_cursor::command_cursor(std::string_view command)
{
    std::string text{command};
    std::replace_if(text.begin(), text.end(), parts_words, ' ');
    for (const std::string_view word : split_at_blanks(text)) {
        // An empty word would make peek() answer as it does at the end.
        if (!word.empty())
            words_.emplace_back(word.substr(0, max_word_length));
    }
}

int command_cursor::peek_count() const
{
    const std::string word = peek();
    return word == "a" || word == "an" ? 1 : cardinal_value(word).value_or(0);
}

} // namespace corvane
