/*
 * Re-indents a buffer in one pass from the first line down. indent_buffer() hands each line to
 * source_layout, which cuts code into tokens, feeds their classes to open_constructs and gets a
 * column back; the column of the first token decides where the line goes. shift_line() then
 * rewrites the leading white space. Open strings, comments, directives and the nesting carry over
 * from line to line, so one source_layout must see the lines once and in order. A mistake or a
 * failed shift ends the pass, and lines already moved stay moved.
 */
#include "users/ed/indenter.h"

#include "lexer/character_classes.h"
#include "lexer/literals.h"
#include "lexer/operator_symbols.h"
#include "users/ed/open_constructs.h"

namespace corvane {
namespace {

using enum token_class;

// One below the limit at which line_list::insert() cuts text, so a shifted line is refused before
// it could lose its end.
constexpr std::size_t max_shifted_length = max_ed_line_length - 1;
constexpr char no_quote = '\0';

token_class class_of_word(std::string_view word)
{
    constexpr std::pair<std::string_view, token_class> keywords[] = {
        {"else", else_word}, {"if", if_word}, {"for", for_word}, {"while", while_word}, {"do", do_word}};
    for (const auto& [keyword, kind] : keywords) {
        if (word == keyword)
            return kind;
    }
    return other;
}

/// Reads the lines in order, and says for each in which column it should begin.
class source_layout {
public:
    explicit source_layout(int step) : constructs_{step} {}

    /// None for a line that is to stay as it is.
    std::optional<int> place_line(std::string_view line)
    {
        rest_ = line;
        shift_is_known_ = in_comment_ || open_quote_ != no_quote;
        // A line that begins inside a string is read for the closing quote but not moved, as its
        // leading blanks are part of the string.
        if (open_quote_ != no_quote) {
            scan_line();
            return std::nullopt;
        }
        // Tested before the indentation is taken off, so a directive needs its # in the first
        // column; #' there begins a closure name instead.
        if (in_directive_ || (!in_comment_ && line.starts_with('#') && !line.starts_with("#'"))) {
            in_directive_ = line.ends_with('\\');
            return std::nullopt;
        }
        old_column_ = take_indentation(rest_);
        if (rest_.empty())
            return 0;
        scan_line();
        // If a comment moved from column 8 to 4, the shift is -4: its next line goes from 10 to 6,
        // and one at 2 goes to 0, not -2.
        return shift_is_known_ ? std::optional{std::max(old_column_ + shift_, 0)} : std::nullopt;
    }

    /// What was wrong with the last line, or null.
    const char* mistake() const { return mistake_; }

private:
    /// The first token of a line decides how far it moves. The later lines of a comment move with their first, and a
    /// line that holds only a `//` comment stays where it was put.
    void begin_at(int column)
    {
        if (!std::exchange(shift_is_known_, true))
            shift_ = column - old_column_;
    }

    void scan_line()
    {
        // Runs once even for an empty line, so an empty line inside an open string is reported as
        // a mistake.
        do {
            if (open_quote_ != no_quote)
                skip_string();
            else if (in_comment_)
                skip_comment();
            else
                scan_next();
        } while (!mistake_ && !rest_.empty());
    }

    void skip_string()
    {
        while (!rest_.empty()) {
            // A lone backslash at the end carries the string over to the next line, with
            // open_quote_ left set. It is tested first because taking two characters from one
            // would overrun the view.
            if (rest_ == "\\") {
                rest_ = {};
                return;
            }
            const char c = rest_.front();
            rest_.remove_prefix(c == '\\' ? 2 : 1);
            if (c == open_quote_) {
                open_quote_ = no_quote;
                return;
            }
        }
        mistake_ = "Unterminated string in";
    }

    void skip_comment()
    {
        const std::size_t end = rest_.find("*/");
        in_comment_ = end == std::string_view::npos;
        rest_.remove_prefix(in_comment_ ? rest_.size() : end + 2);
    }

    void scan_next()
    {
        if (!take_while(rest_, is_ed_blank).empty())
            return;
        if (take_prefix(rest_, "/*")) {
            begin_at(constructs_.column());
            in_comment_ = true;
        } else if (rest_.starts_with("//")) {
            rest_ = {};
        } else if (constructs_.is_full()) {
            mistake_ = "Nesting too deep in";
        } else {
            scan_token();
        }
    }

    void scan_token()
    {
        const std::string_view word = take_while(rest_, is_identifier_character);
        const token_class token = word.empty() ? take_punctuation() : class_of_word(word);
        begin_at(constructs_.add(token, word == "case" || word == "default"));
        // Done at once and not left to scan_line(), whose loop would stop if the quote were the
        // last character and so miss the unterminated string.
        if (open_quote_ != no_quote)
            skip_string();
    }

    token_class take_punctuation()
    {
        if (take_prefix(rest_, "#'"))
            return take_closure_name();
        if (rest_.starts_with('\''))
            return take_single_quote();
        if (!constructs_.expects_condition() && (take_prefix(rest_, "({") || take_prefix(rest_, "([")))
            return open_literal;
        // If the innermost open construct is a block, the } closes that, and the ) is read as the
        // next token.
        if (constructs_.is_in_literal() && (take_prefix(rest_, "})") || take_prefix(rest_, "])")))
            return close_bracket;

        const char c = rest_.front();
        rest_.remove_prefix(1);
        switch (c) {
        case ';':
            return semicolon;
        case '{':
            return open_block;
        case '}':
            return close_block;
        case '(':
            return constructs_.expects_condition() ? open_condition : open_bracket;
        case '[':
            return open_bracket;
        case ')':
        case ']':
            return close_bracket;
        case '"':
            open_quote_ = c;
            return other;
        default:
            return other;
        }
    }

    token_class take_closure_name()
    {
        if (const auto symbol = parse_operator_symbol(rest_))
            rest_.remove_prefix(symbol->spelling.size());
        else if (take_while(rest_, is_identifier_character).empty())
            mistake_ = "Missing function name after #' in";
        return other;
    }

    token_class take_single_quote()
    {
        if (const std::size_t quotes = count_open_quotes(rest_); quotes > 0) {
            rest_.remove_prefix(quotes);
            take_while(rest_, is_identifier_character);
        } else if (!take_prefix(rest_, "'''")) {
            // The quote opens a character literal, which scan_token() skips. The literal ''' was
            // taken whole above, since its middle quote would otherwise look like the end.
            open_quote_ = rest_.front();
            rest_.remove_prefix(1);
        }
        return other;
    }

    open_constructs constructs_;

    // What carries over from line to line.
    char open_quote_ = no_quote;
    bool in_comment_ = false;
    bool in_directive_ = false;
    int shift_ = 0;

    // The line being read.
    std::string_view rest_;
    int old_column_ = 0;
    bool shift_is_known_ = false;
    const char* mistake_ = nullptr;
};

ed_result shift_line(ed_buffer& editor, int line, int column)
{
    std::string_view text = editor.text_of(line);
    skip_blanks(text);
    const std::string shifted = std::string(column / tab_width, '\t').append(column % tab_width, ' ').append(text);
    // The column is tested as well as the length, because tabs make the text shorter than the
    // column it reaches.
    if (std::max<std::size_t>(column, shifted.size()) > max_shifted_length) {
        ed_printf(editor, "Result of shift would be too long, line %d\n", line);
        return ed_result::failed;
    }
    return editor.lines.replace(line, shifted) ? ed_result::done : ed_result::out_of_memory;
}

} // namespace

ed_result indent_buffer(ed_buffer& editor)
{
    source_layout layout{editor.shiftwidth};
    editor.changed = true;
    for (int line = 1; line <= editor.last_line(); ++line) {
        editor.current_line = line;
        const std::optional<int> column = layout.place_line(editor.text_of(line));
        // The line is shifted before its mistake is looked at, so it may still move if its column
        // was known by then.
        if (const ed_result result = column ? shift_line(editor, line, *column) : ed_result::done;
            result != ed_result::done)
            return result;
        if (layout.mistake()) {
            ed_printf(editor, "%s line %d\n", layout.mistake(), line);
            return ed_result::failed;
        }
    }
    return ed_result::done;
}

} // namespace corvane
