#include "text/english_words.h"

#include "values/text_scanning.h"

#include <algorithm>
#include <array>
#include <span>

namespace corvane {
namespace {

struct number_words {
    std::array<std::string_view, 19> from_one;
    std::array<std::string_view, 8> tens_from_twenty;
};

constexpr number_words cardinals{
    {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten", "eleven", "twelve", "thirteen",
     "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"},
    {"twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"},
};

constexpr number_words ordinals{
    {"first", "second", "third", "fourth", "fifth", "sixth", "seventh", "eighth", "nineth", "tenth", "eleventh",
     "twelfth", "thirteenth", "fourteenth", "fifteenth", "sixteenth", "seventeenth", "eighteenth", "nineteenth"},
    {"twentieth", "thirtieth", "fortieth", "fiftieth", "sixtieth", "seventieth", "eightieth", "ninetieth"},
};

struct inflection {
    std::string_view singular;
    std::string_view plural;
};

/// Whole words. "corpses" is here because its ending misleads on the way back.
constexpr inflection irregular_nouns[] = {
    {"corpse", "corpses"}, {"tooth", "teeth"},    {"foot", "feet"},   {"man", "men"},
    {"woman", "women"},    {"child", "children"}, {"sheep", "sheep"},
};

// Endings; the first that fits counts.
constexpr inflection plural_endings[] = {
    {"y", "ies"}, {"fe", "ves"}, {"s", "ses"}, {"x", "xes"}, {"ch", "ches"}, {"sh", "shes"}, {"", "s"},
};
constexpr inflection singular_endings[] = {
    {"y", "ies"}, {"fe", "ves"}, {"s", "ses"}, {"x", "xes"}, {"h", "hes"}, {"", "s"},
};

constexpr std::size_t shortest_inflected_word = 3;
constexpr std::size_t longest_word_with_plural = 91;

/// Counted from 1; 0 when it is not there.
int place_of(std::string_view word, std::span<const std::string_view> words)
{
    const auto found = std::find(words.begin(), words.end(), word);
    return found == words.end() ? 0 : static_cast<int>(found - words.begin()) + 1;
}

std::optional<int> value_in(const number_words& words, std::string_view word)
{
    if (const int small = place_of(word, words.from_one))
        return small;
    if (const int place = place_of(word, words.tens_from_twenty))
        return 10 * (place + 1);

    int tens = 10;
    for (const std::string_view tens_word : cardinals.tens_from_twenty) {
        tens += 10;
        const int units = word.starts_with(tens_word) ? place_of(word.substr(tens_word.size()), words.from_one) : 0;
        if (units >= 1 && units <= 9)
            return tens + units;
    }
    return std::nullopt;
}

using word_form = std::string_view inflection::*;

std::string inflect(std::string_view word, word_form from, word_form to, std::span<const inflection> endings)
{
    if (word.size() < shortest_inflected_word)
        return std::string{word};
    for (const inflection& noun : irregular_nouns) {
        if (word == noun.*from)
            return std::string{noun.*to};
    }
    for (const inflection& ending : endings) {
        if (word.ends_with(ending.*from))
            return std::string{word.substr(0, word.size() - (ending.*from).size())}.append(ending.*to);
    }
    return std::string{word};
}

} // namespace

std::optional<int> cardinal_value(std::string_view word)
{
    if (const auto decimal = scan_integer(word))
        return decimal;
    return value_in(cardinals, word);
}

std::optional<int> ordinal_value(std::string_view word)
{
    return value_in(ordinals, word);
}

std::string plural_of(std::string_view word)
{
    if (word.size() > longest_word_with_plural)
        return std::string{word};
    return inflect(word, &inflection::singular, &inflection::plural, plural_endings);
}

std::string singular_of(std::string_view word)
{
    return inflect(word, &inflection::plural, &inflection::singular, singular_endings);
}

} // namespace corvane
