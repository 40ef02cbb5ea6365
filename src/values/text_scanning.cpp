/*
 * Searches texts and reads numbers from their start. Both number readers begin with
 * split_off_sign, which steps over white space and one sign; scan_integer then works on the rest,
 * while leading_decimal just inspects it and lets strtod read the original.
 */
#include "values/text_scanning.h"

#include "values/bulk_work.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace corvane {
namespace {

bool is_decimal_digit(char character)
{
    return character >= '0' && character <= '9';
}

struct signed_text {
    bool is_negative;
    std::string_view magnitude;
};

signed_text split_off_sign(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || (text.front() >= '\t' && text.front() <= '\r')))
        text.remove_prefix(1);
    const bool is_negative = text.starts_with('-');
    if (is_negative || text.starts_with('+'))
        text.remove_prefix(1);
    return {is_negative, text};
}

} // namespace

std::size_t find_text(std::string_view text, std::string_view wanted)
{
    // An empty text is found at 0, and a single character needs no general search.
    if (wanted.size() <= 1)
        return wanted.empty() ? 0 : text.find(wanted.front());
    const void* const found = memmem(text.data(), text.size(), wanted.data(), wanted.size());
    const std::size_t position = found ? static_cast<const char*>(found) - text.data() : std::string_view::npos;
    // A miss has position npos, so the minimum charges for the whole text.
    pay_for(std::min(position, text.size()), work_rate::bytes_searched);
    return position;
}

std::optional<std::int32_t> scan_integer(std::string_view& text)
{
    auto [is_negative, digits] = split_off_sign(text);
    if (digits.empty() || !is_decimal_digit(digits.front()))
        return std::nullopt;

    // The negative side reaches one further, to 2147483648, which needs 64 bits as a magnitude.
    const std::int64_t limit = is_negative ? -std::int64_t{INT32_MIN} : INT32_MAX;
    std::int64_t magnitude = 0;
    // Limiting at each digit keeps the product far from overflow, and surplus digits are still
    // consumed: "99999999999" gives 2147483647 and leaves nothing.
    for (; !digits.empty() && is_decimal_digit(digits.front()); digits.remove_prefix(1))
        magnitude = std::min(magnitude * 10 + (digits.front() - '0'), limit);
    // Reached only with a number: "  -12ab" gives -12 and leaves "ab".
    text = digits;
    return static_cast<std::int32_t>(is_negative ? -magnitude : magnitude);
}

double leading_decimal(const char* text)
{
    // strtod would also read "inf", "nan" and hexadecimal numbers.
    const std::string_view digits = split_off_sign(text).magnitude;
    const bool is_number = !digits.empty() && (is_decimal_digit(digits.front()) || digits.front() == '.');
    const bool is_hexadecimal = digits.starts_with("0x") || digits.starts_with("0X");
    // strtod skips the white space and the sign by itself, so it gets the whole text: " -1.5e2x"
    // gives -150.
    return is_number && !is_hexadecimal ? std::strtod(text, nullptr) : 0;
}

} // namespace corvane
