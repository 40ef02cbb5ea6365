#include "users/ed/substitution.h"

#include "lexer/character_classes.h"
#include "users/ed/printing.h"

namespace corvane {
namespace {

constexpr int max_octal_digits = 3;

struct substitution {
    std::string replacement; ///< as regsub takes it
    bool every_match = false;
    bool print = false;
};

char take_octal_byte(std::string_view& text)
{
    int byte = 0;
    for (int digits = 0; digits < max_octal_digits && !text.empty() && digit_value(text.front()) < 8; ++digits) {
        byte = byte * 8 + digit_value(text.front());
        text.remove_prefix(1);
    }
    return static_cast<char>(byte);
}

/// The character that a backslash and the front of `text` stand for. Unlike the language, ed knows no \a and no \f.
char take_escaped_character(std::string_view& text)
{
    const char c = text.front();
    text.remove_prefix(1);
    if (c == '0')
        return take_octal_byte(text);
    return c == 'a' || c == 'f' ? c : escaped_character(c);
}

/// `text` is what follows a backslash. No line can hold a NUL, so that one is dropped.
void translate_escape(std::string_view& text, std::string& replacement)
{
    const bool names_group = text.front() >= '1' && text.front() <= '9';
    const char c = take_escaped_character(text);
    if (names_group || c == '&' || c == '\\')
        replacement += '\\';
    if (c != '\0')
        replacement += c;
}

std::optional<substitution> parse_substitution(ed_buffer& editor, std::string_view text)
{
    const std::string_view delimiter = text.substr(0, 1);
    if (delimiter.empty() || is_ed_blank(delimiter.front()))
        return std::nullopt;
    text.remove_prefix(1);
    if (!ed_parse_pattern(editor, text, delimiter.front()) || !take_prefix(text, delimiter))
        return std::nullopt;

    substitution parsed;
    while (!text.empty() && !take_prefix(text, delimiter)) {
        const char c = text.front();
        text.remove_prefix(1);
        if (c == '\\' && !text.empty())
            translate_escape(text, parsed.replacement);
        else
            parsed.replacement += c;
    }
    if (text.find_first_not_of("gp \t") != std::string_view::npos)
        return std::nullopt;
    parsed.every_match = text.find('g') != std::string_view::npos;
    parsed.print = text.find('p') != std::string_view::npos;
    return parsed;
}

/// The next match for the flag g. An empty one directly behind a match does not count.
std::optional<regexp_match> next_match(const compiled_regexp& pattern, std::string_view line, std::size_t from)
{
    const auto match = regexp_execute(pattern, line, from);
    if (!match || !match->whole().empty() || match->whole().data() != line.data() + from)
        return match;
    return from < line.size() ? regexp_execute(pattern, line, from + 1) : std::nullopt;
}

/// What becomes of a line that has `first` as its first match; none when that is too long.
std::optional<std::string> rebuild_line(const compiled_regexp& pattern, std::string_view line,
                                        const regexp_match& first, const substitution& change)
{
    std::string rebuilt;
    std::size_t copied = 0;
    for (std::optional match{first}; match;) {
        const auto start = static_cast<std::size_t>(match->whole().data() - line.data());
        rebuilt += line.substr(copied, start - copied);
        if (!regsub(*match, change.replacement, rebuilt, max_ed_line_length + 1))
            return std::nullopt;
        copied = start + match->whole().size();
        match = change.every_match ? next_match(pattern, line, copied) : std::nullopt;
    }
    rebuilt += line.substr(copied);
    return rebuilt.size() <= max_ed_line_length ? std::optional{rebuilt} : std::nullopt;
}

/// The old line goes only when the new ones are in. The last of those becomes current.
ed_result replace_line(ed_buffer& editor, int line, std::string_view text)
{
    editor.current_line = line;
    const ed_result result = ed_insert_text(editor, text);
    if (result == ed_result::done) {
        editor.lines.erase(line, line);
        --editor.current_line;
    }
    return result;
}

} // namespace

ed_result substitute(ed_buffer& editor, ed_range range, std::string_view text)
{
    const auto change = parse_substitution(editor, text);
    if (!change || !range.has_lines())
        return ed_result::failed;

    int changed_lines = 0;
    for (int line = range.line1; line <= range.line2; ++line) {
        const auto match = regexp_execute(*editor.pattern, editor.text_of(line));
        if (!match)
            continue;
        const auto rebuilt = rebuild_line(*editor.pattern, editor.text_of(line), *match, *change);
        if (const ed_result result = rebuilt ? replace_line(editor, line, *rebuilt) : ed_result::failed;
            result != ed_result::done)
            return result;

        ++changed_lines;
        range.line2 += editor.current_line - line;
        line = editor.current_line;
        if (change->print)
            print_current_line(editor);
    }

    if (changed_lines == 0 && !change->every_match)
        return ed_result::no_substitution;
    return changed_lines == 1 && editor.has(ED_PRINT) ? ed_result::show_line : ed_result::done;
}

} // namespace corvane
