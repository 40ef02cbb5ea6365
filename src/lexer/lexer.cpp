/*
 * Turns the input into tokens, one per call of next_token. scan_token passes layout, comments and
 * directives, and expands macro names into the input and starts over, until something is left that
 * makes a token. When that is a string, scan_adjacent_strings joins the literals that follow and
 * keeps the token behind them in lexing for the next call. Lexer errors and the end of the main
 * file set input_stopped, after which scan_token yields TOKEN_END. A file needs begin_lexing_file
 * first and end_lexing_file last, which clears what the next file must not inherit.
 */
#include "lexer/lexer.h"

#include "compiler/line_numbers.h"
#include "lexer/auto_include.h"
#include "lexer/comments.h"
#include "lexer/conditionals.h"
#include "lexer/directives.h"
#include "lexer/identifiers.h"
#include "lexer/literals.h"
#include "lexer/macro_expansion.h"
#include "lexer/pragmas.h"
#include "lexer/source_input.h"

namespace corvane {
namespace {

constexpr char control_z = 26;

/// Passes the character at the input if it is `c`.
bool take(char c)
{
    if (*source_input.input_position != c)
        return false;
    ++source_input.input_position;
    return true;
}

token character_token(char c)
{
    return {static_cast<token_kind>(c)};
}

/// `plain`, unless a '=' follows and makes an assignment of it.
token operator_or_assignment(token plain, instruction assignment)
{
    // Assignments share one kind and differ in the instruction: `+=` is TOKEN_ASSIGN with
    // OP_ADD_EQ, `=` the same with OP_ASSIGN.
    return take('=') ? token{TOKEN_ASSIGN, assignment} : plain;
}

token illegal_character(char c)
{
    // Once a lexer error has been counted, the character goes unreported and the stream ends.
    if (source_input.lexer_error_count != 0) {
        source_input.input_stopped = true;
        return {TOKEN_END};
    }
    report_illegal_character(c);
    return {TOKEN_ILLEGAL};
}

token scan_operator()
{
    // The character is passed before it is judged, so an illegal one is not met again. The cases
    // then take the longest operator: `>>=` takes the second '>' and, through
    // operator_or_assignment, the '='.
    const char c = *source_input.input_position++;
    const token single = character_token(c);
    switch (c) {
    case '(':
    case ')':
    case '[':
    case ']':
    case '{':
    case '}':
    case ',':
    case ';':
    case '?':
    case '~':
        return single;
    case '+':
        return take('+') ? token{TOKEN_INC} : operator_or_assignment(single, OP_ADD_EQ);
    case '-':
        if (take('>'))
            return {TOKEN_ARROW};
        return take('-') ? token{TOKEN_DEC} : operator_or_assignment(single, OP_SUBTRACT_EQ);
    case '*':
        return operator_or_assignment(single, OP_MULTIPLY_EQ);
    case '/':
        return operator_or_assignment(single, OP_DIVIDE_EQ);
    case '%':
        return operator_or_assignment(single, OP_MODULO_EQ);
    case '^':
        return operator_or_assignment(single, OP_XOR_EQ);
    case '&':
        return take('&') ? token{TOKEN_LAND} : operator_or_assignment(single, OP_AND_EQ);
    case '|':
        return take('|') ? token{TOKEN_LOR} : operator_or_assignment(single, OP_OR_EQ);
    case '<':
        if (take('<'))
            return operator_or_assignment({TOKEN_LSH}, OP_LSH_EQ);
        return take('=') ? token{TOKEN_LE} : single;
    case '>':
        if (take('>'))
            return operator_or_assignment({TOKEN_RSH}, OP_RSH_EQ);
        return take('=') ? token{TOKEN_GE} : single;
    case '=':
        return take('=') ? token{TOKEN_EQ} : token{TOKEN_ASSIGN, OP_ASSIGN};
    case '!':
        return {take('=') ? TOKEN_NE : TOKEN_NOT};
    case ':':
        return take(':') ? token{TOKEN_COLON_COLON} : single;
    case '.':
        return take('.') ? token{TOKEN_RANGE} : illegal_character(c);
    default:
        return illegal_character(c);
    }
}

// The order of the tests decides which meaning hides which; scan_token has dealt with macros
// before. Functions, variables and efuns all come out as TOKEN_IDENTIFIER, with the entry to tell
// them apart by.
token name_token(identifier_entry& name)
{
    if (name.reserved != TOKEN_END)
        return {name.reserved};
    if (name.local != identifier_entry::none)
        return {.kind = TOKEN_LOCAL, .number = name.local, .identifier = &name};
    return {.kind = TOKEN_IDENTIFIER, .identifier = &name};
}

void pass_newline()
{
    // The end of a file shows up at a newline as well. An include file then gives way to the file
    // that included it; only in the main file does the input end.
    if (!at_end_of_file()) {
        end_line();
    } else if (!leave_include_file()) {
        report_open_conditionals();
        source_input.input_stopped = true;
    }
}

bool at_directive()
{
    // A '#' that a macro produced is no directive, nor is `#'`, which begins a closure. The byte
    // before the input has to be readable even at the start of a file.
    return source_input.input_position[-1] == '\n' && source_input.input_position[1] != '\'' &&
           source_input.expansions_on_line == 0;
}

/// Passes one stretch of what lies between tokens. False when the input stands on something else.
bool skip_layout()
{
    switch (*source_input.input_position) {
    case ' ':
    case '\t':
    case '\v':
    case '\f':
        take_input_while([](char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; });
        return true;
    case '\r':
    case control_z:
        // If this byte begins its line, so does the next.
        source_input.input_position[0] = source_input.input_position[-1];
        ++source_input.input_position;
        return true;
    case '\n':
        pass_newline();
        return true;
    case '/':
        return skip_comment();
    case '#':
        if (!at_directive())
            return false;
        run_directive();
        source_input.input_stopped |= source_input.lexer_error_count != 0;
        return true;
    default:
        return false;
    }
}

/// A TOKEN_STRING only announces the literal: the input is left on its opening quote.
token scan_token()
{
    while (!source_input.input_stopped) {
        if (skip_layout())
            continue;

        const char c = *source_input.input_position;
        if (is_identifier_start(c)) {
            identifier_entry* const name = find_or_add_identifier(take_input_while(is_identifier_character));
            if (!name)
                return out_of_memory_token();
            if (!name->defined_as)
                return name_token(*name);
            // The replacement now lies ahead, and the loop scans it like any other text.
            expand_macro(*name->defined_as);
            source_input.input_stopped |= source_input.lexer_error_count != 0;
            continue;
        }
        if (is_digit(c))
            return scan_number();
        if (c == '"')
            return {TOKEN_STRING};
        if (c == '\'')
            return scan_single_quote();
        // skip_layout has refused this '#', so without the quote it ends up as an illegal
        // character.
        return c == '#' && source_input.input_position[1] == '\'' ? scan_closure() : scan_operator();
    }
    return {TOKEN_END};
}

token scan_adjacent_strings()
{
    std::string text;
    scan_string(text);
    const source_position first_literal = current_source_position();
    // Looking ahead runs the directives and macros behind the literal, and settles whether a name
    // is a local, before the grammar has seen the string.
    token behind = scan_token();
    for (; behind.kind == TOKEN_STRING; behind = scan_token())
        scan_string(text);
    // For `"ab" "cd";` the text is "abcd" and this is the semicolon with its own line, which
    // next_token sets again when it hands the token out.
    lexing.token_behind_string = {behind, compilation.current_line};

    // A string that is out of place is reported on its own line, not on that of what follows.
    if (first_literal.include_file == current_source_position().include_file)
        compilation.current_line = first_literal.line;
    return text_token(TOKEN_STRING, text);
}

} // namespace

void begin_lexing_file(int descriptor)
{
    pragmas.save_types_requested = false;
    // The order matters: the auto-include string goes into the input that has just been opened.
    open_main_input(descriptor);
    push_auto_include_string();
}

token next_token()
{
    if (lexing.token_behind_string) {
        compilation.current_line = lexing.token_behind_string->line;
        return std::exchange(lexing.token_behind_string, std::nullopt)->scanned;
    }
    const token next = scan_token();
    return next.kind == TOKEN_STRING ? scan_adjacent_strings() : next;
}

void end_lexing_file()
{
    while (leave_include_file()) {
    }
    source_input.input_stopped = true;
    // The kept token may point to an entry of the table, so it goes before forget_file_identifiers
    // frees any.
    lexing.token_behind_string.reset();
    forget_conditionals();
    forget_file_identifiers();
}

void lexer_gc_count_refs()
{
    identifiers_gc_count_refs();
    auto_include_gc_count_refs();
}

} // namespace corvane
