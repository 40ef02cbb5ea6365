// The classes of characters in source text. Only ASCII counts, whatever the locale.
#pragma once

#include <algorithm>
#include <string_view>

namespace corvane {

constexpr bool is_letter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

constexpr bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

constexpr bool is_identifier_start(char c)
{
    return is_letter(c) || c == '_';
}

constexpr bool is_identifier_character(char c)
{
    return is_identifier_start(c) || is_digit(c);
}

/// White space within a line: not the newline.
constexpr bool is_white_space(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r';
}

/// What a digit or a letter counts in a number of a base up to 36; 36 for any other character.
constexpr int digit_value(char c)
{
    if (is_digit(c))
        return c - '0';
    return is_letter(c) ? (c | ('a' - 'A')) - 'a' + 10 : 36;
}

/// What a backslash makes of `c` in a literal.
constexpr char escaped_character(char c)
{
    const std::size_t index = std::string_view{"abfnrt"}.find(c);
    return index == std::string_view::npos ? c : "\a\b\f\n\r\t"[index];
}

/// Cuts the leading characters of a class off `text`, and returns them.
template <typename Class>
constexpr std::string_view take_while(std::string_view& text, Class belongs)
{
    const auto length = static_cast<std::size_t>(std::find_if_not(text.begin(), text.end(), belongs) - text.begin());
    const std::string_view taken = text.substr(0, length);
    text.remove_prefix(length);
    return taken;
}

/// Cuts `prefix` off `text`, if that is how it begins.
constexpr bool take_prefix(std::string_view& text, std::string_view prefix)
{
    if (!text.starts_with(prefix))
        return false;
    text.remove_prefix(prefix.size());
    return true;
}

} // namespace corvane
