#include "users/ed/addresses.h"

#include "lexer/character_classes.h"

namespace corvane {
namespace {

/// Wide enough for all the offsets that fit on a line, each of which is capped.
using line_address = std::int64_t;

bool begins_term(std::string_view text)
{
    return !text.empty() && (is_digit(text.front()) || std::string_view{".$'/?"}.find(text.front()) != text.npos);
}

bool begins_offset(std::string_view text)
{
    return text.starts_with('+') || text.starts_with('-');
}

line_address parse_number(std::string_view& text)
{
    line_address number = 0;
    for (const char digit : take_while(text, is_digit))
        number = std::min<line_address>(number * 10 + digit_value(digit), INT32_MAX);
    return number;
}

/// The search wraps around, and looks at the current line last.
std::optional<line_address> parse_search(ed_buffer& editor, std::string_view& text)
{
    const char delimiter = text.front();
    text.remove_prefix(1);
    if (!ed_parse_pattern(editor, text, delimiter))
        return std::nullopt;
    take_prefix(text, {&delimiter, 1});

    int line = editor.current_line;
    for (int tried = 0; tried < editor.last_line(); ++tried) {
        if (delimiter == '/')
            line = line < editor.last_line() ? line + 1 : 1;
        else
            line = line > 1 ? line - 1 : editor.last_line();
        if (line_matches_pattern(editor, line))
            return line;
    }
    return std::nullopt;
}

std::optional<line_address> parse_term(ed_buffer& editor, std::string_view& text)
{
    if (take_prefix(text, "."))
        return editor.current_line;
    if (take_prefix(text, "$"))
        return editor.last_line();
    if (take_prefix(text, "'")) {
        const std::int32_t* const mark = ed_parse_mark(editor, text);
        return mark ? std::optional<line_address>{*mark} : std::nullopt;
    }
    return is_digit(text.front()) ? parse_number(text) : parse_search(editor, text);
}

/// A sign without a number counts one line.
std::optional<int> parse_address(ed_buffer& editor, std::string_view& text)
{
    std::optional<line_address> line = begins_term(text) ? parse_term(editor, text) : editor.current_line;
    if (!line)
        return std::nullopt;
    for (skip_blanks(text); begins_offset(text); skip_blanks(text)) {
        const int sign = text.front() == '+' ? 1 : -1;
        text.remove_prefix(1);
        skip_blanks(text);
        *line += sign * (!text.empty() && is_digit(text.front()) ? parse_number(text) : 1);
    }
    if (*line < 0 || *line > editor.last_line())
        return std::nullopt;
    return static_cast<int>(*line);
}

} // namespace

std::optional<ed_range> ed_parse_addresses(ed_buffer& editor, std::string_view& text)
{
    ed_range range{editor.current_line, editor.current_line, 0};
    for (skip_blanks(text); begins_term(text) || begins_offset(text); skip_blanks(text)) {
        const std::optional<int> line = parse_address(editor, text);
        if (!line)
            return std::nullopt;
        range = range.address_count == 0 ? ed_range{*line, *line, 1} : ed_range{range.line2, *line, 2};
        if (take_prefix(text, ";"))
            editor.current_line = *line;
        else if (!take_prefix(text, ","))
            break;
    }
    return range;
}

bool ed_parse_pattern(ed_buffer& editor, std::string_view& text, char delimiter)
{
    std::size_t length = 0;
    while (length < text.size() && text[length] != delimiter)
        length += text[length] == '\\' ? 2 : 1;
    const std::string_view source = text.substr(0, length);
    text.remove_prefix(source.size());

    if (!source.empty()) {
        const owned_block<compiled_regexp> former{std::exchange(editor.pattern, nullptr).get()};
        editor.pattern = regexp_compile(source, editor.has(ED_EXCOMPATIBLE));
    }
    return static_cast<bool>(editor.pattern);
}

bool line_matches_pattern(ed_buffer& editor, int line)
{
    return regexp_execute(*editor.pattern, editor.text_of(line)).has_value();
}

std::int32_t* ed_parse_mark(ed_buffer& editor, std::string_view& text)
{
    if (text.empty() || text.front() < 'a' || text.front() > 'z')
        return nullptr;
    std::int32_t& mark = editor.marks[text.front() - 'a'];
    text.remove_prefix(1);
    return &mark;
}

} // namespace corvane
