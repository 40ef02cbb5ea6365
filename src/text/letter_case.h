// Upper and lower case. Only ASCII letters have one, whatever the locale.
#pragma once

namespace corvane {

constexpr char lower_case_of(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr char upper_case_of(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace corvane
