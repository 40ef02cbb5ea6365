/*
 * Translates the spelling of an operator, or the token of a reserved word, into the instruction it
 * stands for. The two lookups are independent and keep no state; both return no value when nothing
 * fits.
 */
#include "lexer/operator_symbols.h"

namespace corvane {
namespace {

// The order has no meaning, because the search goes through the whole table. Many entries begin
// with another one, as "[<..]" does with "[<..", "[<" and "[".
constexpr operator_symbol operator_symbols[] = {
    {"!", OP_NOT},
    {"!=", OP_NE},
    {"%", OP_MODULO},
    {"%=", OP_MODULO_EQ},
    {"&", OP_AND},
    {"&&", OP_LAND},
    {"&=", OP_AND_EQ},
    {"({", OP_AGGREGATE},
    {"([", OP_M_CAGGREGATE},
    {"*", OP_MULTIPLY},
    {"*=", OP_MULTIPLY_EQ},
    {"+", OP_ADD},
    {"+=", OP_ADD_EQ},
    {",", OP_POP_VALUE},
    {"-", OP_SUBTRACT},
    {"-=", OP_SUBTRACT_EQ},
    {"/", OP_DIVIDE},
    {"/=", OP_DIVIDE_EQ},
    {"<", OP_LT},
    {"<=", OP_LE},
    {"<<", OP_LSH},
    {"<<=", OP_LSH_EQ},
    {"=", OP_ASSIGN},
    {"==", OP_EQ},
    {">", OP_GT},
    {">=", OP_GE},
    {">>", OP_RSH},
    {">>=", OP_RSH_EQ},
    {"?", OP_BRANCH_WHEN_ZERO},
    {"?!", OP_BRANCH_WHEN_NON_ZERO},
    {"[", OP_INDEX},
    {"[<", OP_RINDEX},
    {"[<..]", OP_RN_RANGE},
    {"[<..<]", OP_RR_RANGE},
    {"[<..", OP_EXTRACT_LVALUE},
    {"[..]", OP_RANGE},
    {"[..", OP_EXTRACT2},
    {"[..<]", OP_NR_RANGE},
    {"[,]", OP_MAP_INDEX},
    {"^", OP_XOR},
    {"^=", OP_XOR_EQ},
    {"|", OP_OR},
    {"||", OP_LOR},
    {"|=", OP_OR_EQ},
    {"~", OP_COMPLEMENT},
};

} // namespace

std::optional<operator_symbol> parse_operator_symbol(std::string_view text)
{
    std::optional<operator_symbol> longest;
    for (const operator_symbol& symbol : operator_symbols) {
        // For "<<=1" the entries "<", "<<" and "<<=" all fit, and the last wins with three
        // characters. The size of the winning spelling tells the caller how far to move the input.
        if (text.starts_with(symbol.spelling) && (!longest || symbol.spelling.size() > longest->spelling.size()))
            longest = symbol;
    }
    return longest;
}

std::optional<instruction> reserved_word_operator(token_kind word)
{
    switch (word) {
    // The same instruction as for the operator "?".
    case TOKEN_IF:
        return OP_BRANCH_WHEN_ZERO;
    case TOKEN_WHILE:
        return OP_BBRANCH_WHEN_ZERO;
    case TOKEN_DO:
        return OP_BBRANCH_WHEN_NON_ZERO;
    case TOKEN_CONTINUE:
        return OP_BRANCH;
    case TOKEN_RETURN:
        return OP_RETURN;
    case TOKEN_BREAK:
        return OP_BREAK;
    case TOKEN_SSCANF:
        return OP_SSCANF;
    default:
        return std::nullopt;
    }
}

} // namespace corvane
