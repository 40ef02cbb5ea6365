/*
 * Reads a directive's whole line, splits it into name and argument, and runs the handler that the
 * table has for the name. Handlers find the input on the newline at the end of the line. Those for
 * conditionals may move it on to the newline of a later directive, and compiling resumes on the
 * line after that.
 */
#include "lexer/directives.h"

#include "lexer/comments.h"
#include "lexer/conditionals.h"
#include "lexer/includes.h"
#include "lexer/macros.h"
#include "lexer/pragmas.h"
#include "lexer/source_input.h"

#include <cstdio>

namespace corvane {
namespace {

std::string_view take_word(std::string_view& text)
{
    return take_while(text, [](char c) { return !is_white_space(c); });
}

/// The argument of a directive that takes one word.
std::string_view cut_directive_word(std::string_view argument)
{
    // The error does not end the directive: its handler goes on with an empty word. Anything after
    // the first word is ignored, so "FOO bar" gives "FOO".
    if (argument.empty())
        lexer_error("Illegal # command");
    return take_word(argument);
}

void echo(std::string_view text)
{
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

struct directive {
    std::string_view name;
    // `argument` points into the line held by run_directive(), so it is valid only during the
    // call.
    void (*run)(std::string_view argument);
};

constexpr directive directives[] = {
    {"define", parse_define},
    {"include", include_file},
    {"if", begin_if},
    {"ifdef", [](std::string_view name) { push_if_state(find_macro(cut_directive_word(name)) != nullptr); }},
    {"ifndef", [](std::string_view name) { push_if_state(find_macro(cut_directive_word(name)) == nullptr); }},
    {"elif", [](std::string_view) { end_true_branch(); }},
    {"else", [](std::string_view) { end_true_branch(); }},
    {"endif", [](std::string_view) { end_conditional(); }},
    {"undef", [](std::string_view name) { undefine_macro(cut_directive_word(name)); }},
    {"echo", echo},
    {"pragma", [](std::string_view name) { apply_pragma(cut_directive_word(name)); }},
};

} // namespace

void run_directive()
{
    take_input("#");
    take_input_while(is_white_space);
    const std::string line = read_line_without_comments();

    // From "#  define X 1" the line is "define X 1", the name "define" and the argument "X 1".
    std::string_view argument = line;
    take_while(argument, is_white_space);
    const std::string_view name = take_word(argument);
    take_while(argument, is_white_space);

    const auto* const found = std::find_if(std::begin(directives), std::end(directives),
                                           [name](const directive& known) { return known.name == name; });
    if (found != std::end(directives))
        found->run(argument);
    else
        print_compile_error("Unrecognised # directive");
    end_line();
}

} // namespace corvane
