/*
 * Feeds the generated parser with tokens from the lexer and passes its complaints on as compile
 * errors. parse_program runs the parser, which asks next_parser_token for one token at a time.
 * Each token is split into the grammar's number for it, looked up in a table built at compile
 * time, and a value in the union member that fits its kind. Some tokens also depend on the state
 * of the compile: whether it was stopped, and whether a function body is open.
 */
#include "compiler/parser_input.h"

#include "compiler/code_buffer.h"
#include "compiler/compile_errors.h"
#include "compiler/grammar.h"
#include "lexer/lexer.h"

namespace corvane {
namespace {

// The table below has just as many places behind the single characters as this list has entries.
// So the kinds from TOKEN_IDENTIFIER on must follow each other without gaps, and a new kind needs
// its entry here.
constexpr std::pair<token_kind, yytokentype> named_tokens[] = {
    {TOKEN_IDENTIFIER, GRAMMAR_IDENTIFIER},
    {TOKEN_LOCAL, GRAMMAR_LOCAL},
    {TOKEN_NUMBER, GRAMMAR_NUMBER},
    {TOKEN_FLOAT, GRAMMAR_FLOAT},
    {TOKEN_STRING, GRAMMAR_STRING},
    {TOKEN_SYMBOL, GRAMMAR_SYMBOL},
    {TOKEN_QUOTED_AGGREGATE, GRAMMAR_QUOTED_AGGREGATE},
    {TOKEN_CLOSURE, GRAMMAR_CLOSURE},
    {TOKEN_ASSIGN, GRAMMAR_ASSIGN},
    {TOKEN_ARROW, GRAMMAR_ARROW},
    {TOKEN_COLON_COLON, GRAMMAR_COLON_COLON},
    {TOKEN_DEC, GRAMMAR_DEC},
    {TOKEN_EQ, GRAMMAR_EQ},
    {TOKEN_GE, GRAMMAR_GE},
    {TOKEN_INC, GRAMMAR_INC},
    {TOKEN_LAND, GRAMMAR_LAND},
    {TOKEN_LE, GRAMMAR_LE},
    {TOKEN_LOR, GRAMMAR_LOR},
    {TOKEN_LSH, GRAMMAR_LSH},
    {TOKEN_NE, GRAMMAR_NE},
    {TOKEN_NOT, GRAMMAR_NOT},
    {TOKEN_RANGE, GRAMMAR_RANGE},
    {TOKEN_RSH, GRAMMAR_RSH},
    {TOKEN_BREAK, GRAMMAR_BREAK},
    {TOKEN_CASE, GRAMMAR_CASE},
    {TOKEN_CATCH, GRAMMAR_CATCH},
    {TOKEN_CLOSURE_TYPE, GRAMMAR_CLOSURE_TYPE},
    {TOKEN_CONTINUE, GRAMMAR_CONTINUE},
    {TOKEN_DEFAULT, GRAMMAR_DEFAULT},
    {TOKEN_DO, GRAMMAR_DO},
    {TOKEN_ELSE, GRAMMAR_ELSE},
    {TOKEN_FLOAT_TYPE, GRAMMAR_FLOAT_TYPE},
    {TOKEN_FOR, GRAMMAR_FOR},
    {TOKEN_IF, GRAMMAR_IF},
    {TOKEN_INHERIT, GRAMMAR_INHERIT},
    {TOKEN_INT, GRAMMAR_INT},
    {TOKEN_MAPPING, GRAMMAR_MAPPING},
    {TOKEN_MIXED, GRAMMAR_MIXED},
    {TOKEN_NOMASK, GRAMMAR_NOMASK},
    {TOKEN_OBJECT, GRAMMAR_OBJECT},
    {TOKEN_PARSE_COMMAND, GRAMMAR_PARSE_COMMAND},
    {TOKEN_PRIVATE, GRAMMAR_PRIVATE},
    {TOKEN_PROTECTED, GRAMMAR_PROTECTED},
    {TOKEN_PUBLIC, GRAMMAR_PUBLIC},
    {TOKEN_RETURN, GRAMMAR_RETURN},
    {TOKEN_SSCANF, GRAMMAR_SSCANF},
    {TOKEN_STATIC, GRAMMAR_STATIC},
    {TOKEN_STATUS, GRAMMAR_STATUS},
    {TOKEN_STRING_TYPE, GRAMMAR_STRING_TYPE},
    {TOKEN_SWITCH, GRAMMAR_SWITCH},
    {TOKEN_SYMBOL_TYPE, GRAMMAR_SYMBOL_TYPE},
    {TOKEN_VARARGS, GRAMMAR_VARARGS},
    {TOKEN_VIRTUAL, GRAMMAR_VIRTUAL},
    {TOKEN_VOID, GRAMMAR_VOID},
    {TOKEN_WHILE, GRAMMAR_WHILE},
};

/// By token_kind. A single character is its own number on both sides.
constexpr auto grammar_tokens = [] {
    std::array<int, TOKEN_IDENTIFIER + std::size(named_tokens)> numbers{};
    for (int character = 0; character < TOKEN_IDENTIFIER; ++character)
        numbers[character] = character;
    // A kind beyond the end of the array would stop the build, because this runs in a constant
    // expression. A kind left out would keep the number 0, which a Bison parser takes for the end
    // of the input.
    for (const auto& [kind, number] : named_tokens)
        numbers[kind] = number;
    return numbers;
}();

parser_value value_of(const token& next)
{
    parser_value value;
    // Only one member of the union is set, so the grammar must read the same member for that kind
    // of token. The last branch also serves tokens that carry no value.
    if (next.kind == TOKEN_IDENTIFIER || next.kind == TOKEN_LOCAL)
        value.name = next.identifier;
    else if (next.kind == TOKEN_FLOAT)
        value.real = next.real;
    else if (next.kind == TOKEN_STRING)
        value.text = next.text;
    else if (next.kind == TOKEN_SYMBOL)
        value.symbol = {next.text, next.number};
    else if (next.kind == TOKEN_ASSIGN)
        value.operation = static_cast<instruction>(next.number);
    else
        value.number = next.number;
    return value;
}

} // namespace

int next_parser_token(parser_value* value, source_position* position)
{
    const token next = compilation.compile_stopped ? token{} : next_token();
    *value = value_of(next);
    *position = current_source_position();

    // The number of quotes has to fit into a byte operand. The token is still returned after the
    // error, so the parse goes on.
    if ((next.kind == TOKEN_SYMBOL || next.kind == TOKEN_QUOTED_AGGREGATE) && next.number > max_byte_operand)
        print_compile_error("Too many quotes");
    // Outside a function body an assignment gives an initial value, so it gets a token of its own
    // and the grammar can tell the two apart. In compat mode both stay the same token.
    if (next.kind == TOKEN_ASSIGN && !compat_mode && !is_in_function_body())
        return GRAMMAR_CONSTANT_ASSIGN;
    return grammar_tokens[next.kind];
}

void report_parser_error(std::string_view message)
{
    // The only other thing that the parser has to say is that its stack is full.
    print_compile_error(message == "syntax error" ? "syntax error" : "Compiler stack overflow");
}

void parse_program()
{
    // The result is dropped, since yyparse also returns 0 after it has recovered from a syntax
    // error.
    yyparse();
}

} // namespace corvane
