/*
 * Replaces the use of a macro by its text, which is written in front of the input so that it is
 * scanned next. For a macro with parameters, the arguments are first copied out of the input into
 * one string, cut at the commas outside nested parentheses, literals and closures, and then put
 * where the body has its marks. Everything works on the shared `source_input`, and reading
 * arguments moves its position even when the call fails. An error is reported where it is found
 * and handed up as false.
 */
#include "lexer/macro_expansion.h"

#include "lexer/comments.h"
#include "lexer/literals.h"
#include "lexer/macros.h"
#include "lexer/operator_symbols.h"
#include "lexer/source_input.h"
#include "values/scoped_value.h"

#include <array>

namespace corvane {
namespace {

constexpr int max_expansions_on_line = 25001;
constexpr std::size_t argument_area_size = 11995;
constexpr std::size_t expansion_area_size = 12000;

/// The arguments of one call, end to end.
struct macro_arguments {
    std::string text;
    // Argument i lies between bounds[i] and bounds[i + 1], and bounds[0] stays 0. After f(ab,c)
    // the text is "abc" and the bounds are 0, 2 and 3.
    std::array<std::size_t, max_macro_arguments + 1> bounds{};
    int count = 0;

    void end_argument() { bounds[++count] = text.size(); }
    // Each ended argument counts as one character more: with 3 of them, 11992 characters fill the
    // area.
    bool is_full() const { return text.size() + count >= argument_area_size; }

    std::string_view operator[](int index) const
    {
        return std::string_view{text}.substr(bounds[index], bounds[index + 1] - bounds[index]);
    }
};

bool fail(const char* message)
{
    lexer_error(message);
    return false;
}

// Stops at the first character that belongs to neither space, newline nor comment, or at the end
// of the file, where continue_on_next_line() returns false.
void skip_space_and_comments()
{
    do {
        take_input_while(is_white_space);
    } while (*source_input.input_position == '\n' ? continue_on_next_line() : skip_comment());
}

void copy_input(std::string& text, std::size_t length)
{
    text.append(source_input.input_position, length);
    source_input.input_position += length;
}

/// Copies a literal up to the quote with which it begins.
bool copy_literal(macro_arguments& arguments)
{
    const char quote = *source_input.input_position;
    copy_input(arguments.text, 1);
    while (*source_input.input_position != quote) {
        if (arguments.is_full())
            return fail("Macro argument overflow");
        if (*source_input.input_position == '\n')
            return fail(at_end_of_file() ? "Unexpected end of file" : "Newline in string");
        // Has to come before the copy of an escape, which takes two characters: a backslash at the
        // end of a line would carry the input past the newline without counting the line or
        // refilling the buffer.
        if (take_line_continuation())
            continue_on_next_line();
        else
            copy_input(arguments.text, *source_input.input_position == '\\' ? 2 : 1);
    }
    copy_input(arguments.text, 1);
    return true;
}

bool copy_single_quote(macro_arguments& arguments)
{
    // Quotes that open a symbol or a quoted array have no partner, so they are copied alone. The
    // constant ''' needs its own case because copy_literal() would stop at its second quote and
    // leave the third to begin another literal.
    if (const std::size_t quotes = count_open_quotes(input_ahead()); quotes > 0)
        copy_input(arguments.text, quotes);
    else if (take_input("'''"))
        arguments.text += "'''";
    else
        return copy_literal(arguments);
    return true;
}

/// The comma of `#',` separates nothing, and the parenthesis of `#'({` opens nothing.
void copy_closure(std::string& text)
{
    text += "#'";
    // An operator is copied whole, so read_argument() does not see its characters. A name stays in
    // the input and is copied later like ordinary text.
    if (const auto symbol = parse_operator_symbol(input_ahead()))
        copy_input(text, symbol->spelling.size());
    else if (!is_identifier_character(*source_input.input_position))
        print_compile_error("Missing function name after #'");
}

/// Copies one character, or something within which commas and parentheses do not count.
bool copy_argument_piece(macro_arguments& arguments)
{
    switch (*source_input.input_position) {
    case '"':
        return copy_literal(arguments);
    case '\'':
        return copy_single_quote(arguments);
    case '\n':
        // A space keeps the words on both sides apart, and no newline gets into the expansion to
        // be counted a second time.
        arguments.text += ' ';
        return continue_on_next_line() || fail("Unexpected end of file");
    default:
        if (take_input("#'"))
            copy_closure(arguments.text);
        else if (!skip_comment())
            copy_input(arguments.text, 1);
        return true;
    }
}

/// Copies up to the comma or the parenthesis that ends the argument.
bool read_argument(macro_arguments& arguments)
{
    for (int depth = 0; !arguments.is_full();) {
        const char c = *source_input.input_position;
        if (depth == 0 && (c == ',' || c == ')')) {
            arguments.end_argument();
            return true;
        }
        // Goes by the character seen before the copy, so parentheses inside a literal do not
        // count. In f((a,b),c) the first comma is met at depth 1 and the second at depth 0, which
        // gives (a,b) and c. Square brackets do not nest: a comma within them separates.
        depth += (c == '(') - (c == ')');
        if (!copy_argument_piece(arguments))
            return false;
    }
    return fail("Macro argument overflow");
}

bool read_arguments(macro_arguments& arguments)
{
    skip_space_and_comments();
    if (!take_input("(")) {
        print_compile_error("Missing '(' in macro call");
        // The newline has to stay, since continue_on_next_line() does the line counting when it is
        // passed.
        if (*source_input.input_position != '\n')
            ++source_input.input_position;
        return false;
    }
    skip_space_and_comments();
    // f() has no argument rather than an empty one, while f(,) has two empty ones.
    if (take_input(")"))
        return true;

    while (read_argument(arguments)) {
        if (*source_input.input_position++ == ')')
            return true;
        // Reached only after a comma. One more argument would be written behind the end of
        // `bounds`.
        if (arguments.count == max_macro_arguments)
            return fail("Maximum macro argument count exceeded");
    }
    return false;
}

bool push_filled_body(std::string_view body, const macro_arguments& arguments)
{
    std::string expansion;
    while (!body.empty()) {
        expansion += take_while(body, [](char c) { return c != parameter_mark; });
        if (!body.empty()) {
            // A mark and the character after it go together: the body "@A+@@" with the argument 3
            // gives "3+@". The index is in range because expand_call() compares the counts first.
            expansion += body[1] == parameter_mark ? body.substr(0, 1) : arguments[body[1] - first_parameter_letter];
            body.remove_prefix(2);
        }
        if (expansion.size() >= expansion_area_size)
            return fail("Macro expansion overflow");
    }
    return push_input_text(expansion);
}

bool expand_call(const macro& definition)
{
    macro_arguments arguments;
    if (!read_arguments(arguments))
        return false;
    if (arguments.count != definition.parameter_count) {
        print_compile_error("Wrong number of macro arguments");
        return false;
    }
    return push_filled_body(definition.body(), arguments);
}

} // namespace

bool expand_macro(const macro& definition)
{
    if (source_input.expansions_on_line >= max_expansions_on_line)
        return fail("Too many macro expansions");

    // Counted afterwards: a comment among the arguments may begin a new line, and the result must not be a directive.
    const scope_exit count{[] { ++source_input.expansions_on_line; }};
    // The file and the line are worked out at each use, so the stored bodies of these two kinds
    // are not read.
    if (definition.source == macro_source::current_file)
        return push_input_text(absolute_path_literal(compilation.current_file_name));
    if (definition.source == macro_source::current_line)
        return push_input_text(std::to_string(compilation.current_line));
    if (definition.parameter_count == macro::no_parameter_list)
        return push_input_text(definition.body());
    return expand_call(definition);
}

bool expand_named_macro()
{
    const std::string_view name = take_input_while(is_identifier_character);
    const macro* const definition = name.empty() ? nullptr : find_macro(name);
    return definition && expand_macro(*definition);
}

std::string absolute_path_literal(std::string_view path)
{
    std::string literal = "\"/";
    for (const char c : path) {
        // The result is scanned as source text, so these characters need an escape: a"b becomes
        // "/a\"b".
        if (c == '"' || c == '\\' || c == '\n')
            literal += '\\';
        literal += c == '\n' ? 'n' : c;
    }
    return literal + '"';
}

} // namespace corvane
