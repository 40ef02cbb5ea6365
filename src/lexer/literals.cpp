/*
 * Reads numbers, strings, character constants and quoted symbols from the input. The scanner picks
 * the function by the first character; scan_digits also serves the numbers of `#if`. Texts go into
 * the identifier table through text_token. count_open_quotes looks at a given text in place of the
 * input, but tells constants from quoting by the same begins_character_constant as
 * scan_single_quote.
 */
#include "lexer/literals.h"

#include "lexer/identifiers.h"
#include "lexer/source_input.h"

#include <charconv>
#include <cmath>

namespace corvane {
namespace {

constexpr std::size_t max_string_literal = max_line_length - 1;

/// `text` is digits, a point and digits.
double parse_float(std::string_view text)
{
    double value = 0;
    if (std::from_chars(text.begin(), text.end(), value).ec != std::errc::result_out_of_range)
        return value;
    // from_chars leaves the value alone on a range error and does not tell too large from too
    // small. If only zeros stand before the point, the number was too small and becomes 0;
    // otherwise it becomes infinity.
    const bool is_tiny = text[text.find_first_not_of('0')] == '.';
    return is_tiny ? 0 : HUGE_VAL;
}

/// Passes what a string literal holds next. Returns the mistake that ends the literal, if there is one.
const char* scan_string_piece(std::string& text)
{
    if (take_line_continuation()) {
        if (!continue_on_next_line())
            return "End of file in string";
        take_input("\r");
        return nullptr;
    }
    if (*source_input.input_position == '\n')
        return "Newline in string";

    const char c = take_input("\\") ? escaped_character(*source_input.input_position) : *source_input.input_position;
    ++source_input.input_position;
    // No zero byte gets into a literal, whether it stands there raw or comes from an escape.
    if (c == '\0')
        report_illegal_character(c);
    else
        text += c;
    return nullptr;
}

token illegal_character_constant()
{
    print_compile_error("Illegal character constant");
    return {TOKEN_NUMBER};
}

token scan_character_constant()
{
    ++source_input.input_position;
    const char c = take_input("\\") ? escaped_character(*source_input.input_position) : *source_input.input_position;
    // A newline is left for the scanner, which has to end the line there.
    if (*source_input.input_position != '\n')
        ++source_input.input_position;
    if (!take_input("'"))
        return illegal_character_constant();
    // Signed on every platform: the byte 0xff gives -1.
    return {TOKEN_NUMBER, static_cast<std::int8_t>(c)};
}

/// Whether the single quote with which `text` begins opens a character constant, rather than quoting what follows.
bool begins_character_constant(std::string_view text)
{
    const auto at = [text](std::size_t index) { return index < text.size() ? text[index] : '\n'; };
    if (at(1) == '\\')
        return true;
    // `'a'` is a constant; `'ab` and `''a` quote a symbol, as their third character is no quote.
    if (at(1) == '\n' || at(2) != '\'')
        return false;
    // Three quotes are the constant for a quote, unless they have something to quote.
    return at(1) != '\'' || !(at(3) == '(' || at(3) == '\'' || is_identifier_character(at(3)));
}

} // namespace

std::int32_t scan_digits(int base)
{
    // Unsigned, so that too large a number wraps instead of overflowing: 4294967295 comes out as
    // -1. Without digits the result is 0.
    std::uint32_t number = 0;
    for (const char digit : take_input_while([base](char c) { return digit_value(c) < base; }))
        number = number * base + digit_value(digit);
    return static_cast<std::int32_t>(number);
}

token scan_number()
{
    if (take_input("0x") || take_input("0X"))
        return {TOKEN_NUMBER, scan_digits(16)};

    const char* const start = source_input.input_position;
    const std::int32_t number = scan_digits(10);
    // A second point makes it a range: `1..3` is 1, `..` and 3.
    if (source_input.input_position[0] != '.' || source_input.input_position[1] == '.')
        return {TOKEN_NUMBER, number};

    ++source_input.input_position;
    take_input_while(is_digit);
    return {.kind = TOKEN_FLOAT, .real = parse_float({start, source_input.input_position})};
}

void scan_string(std::string& text)
{
    const std::size_t start = text.size();
    ++source_input.input_position;
    while (!take_input("\"")) {
        if (const char* const mistake = scan_string_piece(text)) {
            lexer_error(mistake);
            // Drops this literal only; adjacent ones scanned before it stay.
            text.resize(start);
            return;
        }
        // A piece adds one character at most, so removing one brings the text back to the limit.
        if (text.size() - start > max_string_literal) {
            lexer_error("Line too long");
            text.pop_back();
            return;
        }
    }
}

std::size_t count_open_quotes(std::string_view text)
{
    if (begins_character_constant(text))
        return 0;
    // take_while also cuts the quotes off the text, so the next line looks at what they quote:
    // `''foo` gives 2, `'';` gives 0.
    const std::size_t quotes = take_while(text, [](char c) { return c == '\''; }).size();
    return text.starts_with("({") || (!text.empty() && is_identifier_character(text.front())) ? quotes : 0;
}

token scan_single_quote()
{
    if (begins_character_constant(input_ahead()))
        return scan_character_constant();

    const auto quotes = static_cast<std::int32_t>(take_input_while([](char c) { return c == '\''; }).size());
    if (take_input("({"))
        return {TOKEN_QUOTED_AGGREGATE, quotes};
    if (!is_letter(*source_input.input_position))
        return illegal_character_constant();

    token symbol = text_token(TOKEN_SYMBOL, take_input_while(is_identifier_character));
    symbol.number = quotes;
    return symbol;
}

// The identifier table holds any text for just that long, and only once however often it occurs.
token text_token(token_kind kind, std::string_view text)
{
    // A literal "foo" and a name foo share one entry, and the literal gives it no meaning.
    const identifier_entry* const holder = find_or_add_identifier(text);
    return holder ? token{.kind = kind, .text = holder->name} : out_of_memory_token();
}

token out_of_memory_token()
{
    lexer_error("Out of memory");
    source_input.input_stopped = true;
    return {TOKEN_END};
}

void report_illegal_character(char c)
{
    // The cast keeps a byte such as 0xe4 from being printed as ffffffe4. A zero byte, which would
    // cut a C string short, is shown as a space.
    compile_error_formatted("Illegal character (hex %02x) '%c'", static_cast<unsigned char>(c), c == '\0' ? ' ' : c);
}

} // namespace corvane
