/*
 * Evaluates the condition by precedence climbing, straight from the input and without building a
 * tree. evaluate_condition puts the text back into the input; evaluate_if_expression reads an
 * operand, then takes operators while they bind tighter than its minimum, calling itself for the
 * right side and handing both values to combine. The next operand or operator is looked for
 * through read_if_character, which first replaces names and joins continued lines. A mistake is
 * reported and counts as 0, and evaluation goes on from there.
 */
#include "lexer/if_expression.h"

#include "compiler/instructions.h"
#include "compiler/integer_arithmetic.h"
#include "lexer/comments.h"
#include "lexer/literals.h"
#include "lexer/macro_expansion.h"
#include "lexer/macros.h"
#include "lexer/source_input.h"
#include "values/scoped_value.h"
#include "values/wrapping.h"

#include <variant>

namespace corvane {
namespace {

using if_value = std::variant<std::int32_t, std::string>;

// An operator is taken only when its precedence is above the minimum, so 0 lets all of them in,
// and 12, which no entry exceeds, lets none in.
constexpr int lowest_precedence = 0;
constexpr int conditional_precedence = 1;
constexpr int unary_precedence = 12;

/// More than one line can hold; only macros can nest deeper.
constexpr int max_nesting = 2048;

struct expression_depth {
    int nesting = 0;
};
expression_depth if_expression;

struct binary_operator {
    std::string_view spelling;
    int precedence;
    instruction code;
};

/// A spelling comes before any that it begins with. Those without an instruction are no binary operators at all.
constexpr binary_operator binary_operators[] = {
    {"||", 2, OP_LOR},
    {"&&", 3, OP_LAND},
    {"==", 7, OP_EQ},
    {"!=", 7, OP_NE},
    {"<=", 8, OP_LE},
    {">=", 8, OP_GE},
    {"<<", 9, OP_LSH},
    {">>", 9, OP_RSH},
    {"?", conditional_precedence, OP_BRANCH_WHEN_ZERO},
    {"|", 4, OP_OR},
    {"^", 5, OP_XOR},
    {"&", 6, OP_AND},
    {"<", 8, OP_LT},
    {">", 8, OP_GT},
    {"+", 10, OP_ADD},
    {"-", 10, OP_SUBTRACT},
    {"*", 11, OP_MULTIPLY},
    {"/", 11, OP_DIVIDE},
    {"%", 11, OP_MODULO},
    {"=", unary_precedence, OP_NONE},
    {"!", unary_precedence, OP_NONE},
    {"~", unary_precedence, OP_NONE},
};

/// A string directly behind an operand is added to it.
constexpr binary_operator juxtaposition{"", 10, OP_ADD};

std::int32_t mistake(const char* message)
{
    print_compile_error(message);
    return 0;
}

/// The input stands behind the word `defined`.
bool read_defined()
{
    take_input_while(is_white_space);
    if (!take_input("("))
        return mistake("Missing ( in defined");
    take_input_while(is_white_space);
    // The name is taken as it stands, not expanded: the question is whether the macro exists, not
    // what it holds.
    const bool is_defined = find_macro(take_input_while(is_identifier_character)) != nullptr;
    take_input_while(is_white_space);
    return take_input(")") ? is_defined : mistake("Missing ) in defined");
}

void replace_name()
{
    std::string_view ahead = input_ahead();
    const std::string_view name = take_while(ahead, is_identifier_character);
    if (name.size() > max_line_length)
        lexer_error("Line too long");

    if (name == "defined") {
        take_input(name);
        // The spaces keep the digit apart from one that follows directly: `defined(A)2` must not
        // become 12.
        push_input_text(read_defined() ? " 1 " : " 0 ");
    } else if (!expand_named_macro()) {
        push_input_text(" 0 ");
    }
}

/// The first character of the next operand or operator, on which the input is left.
char read_if_character()
{
    // A replacement may itself begin with blanks or another macro name, hence the loop. Asking
    // twice is harmless, as the character found is not passed.
    for (;;) {
        take_input_while(is_white_space);
        if (is_identifier_start(*source_input.input_position)) {
            replace_name();
        } else if (take_line_continuation()) {
            end_line();
            push_input_text(read_line_without_comments());
        } else {
            return *source_input.input_position;
        }
    }
}

bool take_if_character(char c)
{
    if (read_if_character() != c)
        return false;
    ++source_input.input_position;
    return true;
}

const binary_operator* operator_at_input()
{
    // The first match wins, so `<=` is found before `<` can claim its first character.
    for (const binary_operator& candidate : binary_operators) {
        if (input_ahead().starts_with(candidate.spelling))
            return &candidate;
    }
    return nullptr;
}

if_value evaluate_if_expression(int minimum_precedence);

std::int32_t read_number()
{
    // A leading 0 means octal, unlike in scan_number: 010 is 8 here. In `#if 09` the scan stops
    // before the 9, which evaluate_condition then finds left over.
    if (take_input("0x") || take_input("0X"))
        return scan_digits(16);
    return scan_digits(*source_input.input_position == '0' ? 8 : 10);
}

/// The input stands behind the opening quote.
std::string read_string()
{
    std::string text;
    while (!take_input("\"")) {
        if (take_line_continuation()) {
            continue_on_next_line();
        } else if (*source_input.input_position == '\n') {
            mistake("unexpected end of string in #if");
            return {};
        } else {
            // The backslash is dropped and the next character kept as it is: `\"` does not end the
            // string, and `\n` is just an n.
            take_input("\\");
            text += *source_input.input_position++;
        }
    }
    return text;
}

std::int32_t read_unary(char sign)
{
    // At this minimum no binary operator joins the operand, so -1 + 2 is (-1) + 2, which is 1.
    const if_value operand = evaluate_if_expression(unary_precedence);
    const auto* const number = std::get_if<std::int32_t>(&operand);
    if (!number)
        return mistake("illegal type to unary operator in #if");
    switch (sign) {
    case '~':
        return ~*number;
    case '!':
        return *number == 0;
    case '-':
        return wrapping_negate(*number);
    default:
        return *number;
    }
}

if_value read_operand()
{
    const char c = read_if_character();
    if (c == '\n')
        return mistake("missing expression in #if");
    if (is_digit(c))
        return read_number();

    const bool is_operator = operator_at_input() != nullptr;
    ++source_input.input_position;
    switch (c) {
    case '"':
        return read_string();
    case '(': {
        if_value inner = evaluate_if_expression(lowest_precedence);
        return take_if_character(')') ? std::move(inner) : mistake("bracket not paired in #if");
    }
    case '~':
    case '!':
    case '-':
    case '+':
        return read_unary(c);
    default:
        return mistake(is_operator ? "illegal unary operator in #if" : "illegal character in #if");
    }
}

// Strings compare by their bytes. Only they can reach the default, with an operator such as `-`;
// combine_numbers passes on nothing but comparisons.
template <typename Operand>
std::int32_t compare(instruction code, const Operand& left, const Operand& right)
{
    switch (code) {
    case OP_EQ:
        return left == right;
    case OP_NE:
        return left != right;
    case OP_LT:
        return left < right;
    case OP_LE:
        return left <= right;
    case OP_GT:
        return left > right;
    case OP_GE:
        return left >= right;
    default:
        return mistake("illegal operator use in #if");
    }
}

std::int32_t combine_numbers(instruction code, std::int32_t left, std::int32_t right)
{
    switch (code) {
    case OP_LOR:
        return left != 0 || right != 0;
    case OP_LAND:
        return left != 0 && right != 0;
    case OP_EQ:
    case OP_NE:
    case OP_LT:
    case OP_LE:
    case OP_GT:
    case OP_GE:
        return compare(code, left, right);
    default:
        // Tested before calculate gets to divide. After the report, 7 / 0 counts as 7.
        if (!divides_by_zero(code, right))
            return calculate(code, left, right);
        lexer_error("Division by zero");
        return left;
    }
}

/// The input stands behind the middle operand of `?:`.
if_value finish_conditional(std::int32_t condition, std::int32_t middle)
{
    if (!take_if_character(':'))
        return mistake("'?' without ':' in #if");
    // Both branches are evaluated, as their text has to be passed either way. For `1 ? 2 : 3` the
    // middle gave 2 and stopped at the colon, which is no operator; this reads 3, and the
    // condition picks 2.
    if_value last = evaluate_if_expression(conditional_precedence);
    return condition != 0 ? middle : std::move(last);
}

if_value combine(instruction code, if_value left, const if_value& right)
{
    // Nothing is converted: 1 == "1" is a mistake. Past this test both sides have one type, so the
    // std::get calls cannot throw.
    if (left.index() != right.index())
        return mistake("operands in #if won't match");
    if (auto* const text = std::get_if<std::string>(&left)) {
        if (code == OP_ADD)
            return std::move(*text) + std::get<std::string>(right);
        return compare(code, *text, std::get<std::string>(right));
    }
    if (code == OP_BRANCH_WHEN_ZERO)
        return finish_conditional(std::get<std::int32_t>(left), std::get<std::int32_t>(right));
    return combine_numbers(code, std::get<std::int32_t>(left), std::get<std::int32_t>(right));
}

if_value evaluate_if_expression(int minimum_precedence)
{
    const scoped_value deeper{if_expression.nesting, if_expression.nesting + 1};
    // The rest of the line is dropped so that the callers, on their way out, find no more operands
    // to descend into.
    if (if_expression.nesting > max_nesting) {
        take_rest_of_line();
        return mistake("Condition too complex in #if");
    }

    if_value value = read_operand();
    for (;;) {
        const binary_operator* const next = read_if_character() == '"' ? &juxtaposition : operator_at_input();
        // Stopping at an equal precedence groups operators to the left: in 8 - 3 - 2 the inner
        // call returns 3 at the second minus, so 5 - 2 gives 3. In 2 + 3 * 4 it goes on and
        // returns 12.
        if (!next || next->precedence <= minimum_precedence)
            return value;
        // Takes nothing for a juxtaposed string, whose quote read_operand still needs.
        take_input(next->spelling);
        if (next->code == OP_NONE)
            return mistake("illegal operator use in #if");
        value = combine(next->code, std::move(value), evaluate_if_expression(next->precedence));
    }
}

} // namespace

std::optional<bool> evaluate_condition(std::string_view text)
{
    if (!push_input_text(text))
        return std::nullopt;
    const if_value value = evaluate_if_expression(lowest_precedence);
    if (!take_rest_of_line().empty()) {
        mistake("Condition too complex in #if");
        return std::nullopt;
    }
    // Variants that hold different types are unequal, so a string, even an empty one, differs from
    // the number 0.
    return value != if_value{0};
}

void reset_if_expression()
{
    if_expression = {};
}

} // namespace corvane
