/*
 * Moves the shared input position past comments. The line reader calls skip_comment() wherever it
 * is outside a string, and otherwise copies the input piece by piece, so that comment marks within
 * a string are kept.
 */
#include "lexer/comments.h"

#include "lexer/source_input.h"
#include "values/scoped_value.h"

namespace corvane {
namespace {

void skip_block_comment()
{
    const scoped_value comments_are_not_compiled{lexing.compiled_line_count, 0};
    while (!take_input("*/")) {
        if (*source_input.input_position != '\n') {
            ++source_input.input_position;
            take_input_while([](char c) { return c != '*' && c != '\n'; });
            continue;
        }
        end_line();
        if (at_end_of_file()) {
            lexer_error("End of file in a comment");
            return;
        }
    }
}

/// Passes one character, or a piece in which a double quote neither begins nor ends a string.
std::string_view take_line_piece(bool in_string)
{
    const char* const start = source_input.input_position;
    // Within a string, an escaped backslash is one piece, so in "a\\" the last quote still ends
    // the string.
    const bool is_whole = in_string ? take_input("\\\"") || take_input("\\\\") : take_input("'\"'");
    if (!is_whole)
        ++source_input.input_position;
    return {start, source_input.input_position};
}

} // namespace

bool skip_comment()
{
    if (take_input("/*"))
        skip_block_comment();
    else if (take_input("//"))
        take_rest_of_line();
    else
        return false;
    return true;
}

std::string read_line_without_comments()
{
    std::string line;
    bool in_string = false;
    while (*source_input.input_position != '\n') {
        if (!in_string && skip_comment())
            continue;
        const std::string_view piece = take_line_piece(in_string);
        in_string ^= piece == "\"";
        line += piece;
        if (line.size() > max_line_length) {
            lexer_error("Line too long");
            take_rest_of_line();
        }
    }
    return line;
}

} // namespace corvane
