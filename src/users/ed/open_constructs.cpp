/*
 * Works out the column of each token from a stack of the constructs still open, by comparing
 * precedences. add() first pops what the new token completes, then derives the token's column from
 * the new top, and pushes the token with the column for what follows. The caller has to ask
 * is_full() beforehand, as add() does not check the depth.
 */
#include "users/ed/open_constructs.h"

namespace corvane {
namespace {

using enum token_class;

constexpr std::size_t max_depth = 819;

struct precedence {
    int on_stack;
    int incoming;
};

constexpr precedence precedence_of(token_class token)
{
    // Indexed by the value of the token class, so the rows must keep the order of its enumerators.
    // The 0 of bottom lies below the incoming value of the other classes, so that entry is not
    // popped.
    constexpr precedence by_class[] = {
        {7, 2}, // semicolon
        {1, 2}, // open_block
        {7, 1}, // close_block
        {1, 7}, // open_condition
        {2, 1}, // close_condition
        {1, 5}, // open_bracket
        {1, 5}, // open_literal
        {6, 1}, // close_bracket
        {4, 3}, // other
        {2, 6}, // else_word
        {6, 2}, // if_word
        {7, 2}, // for_word
        {7, 2}, // while_word
        {2, 2}, // do_word
        {0, 0}, // bottom
    };
    return by_class[static_cast<int>(token)];
}

/// A token behind which a single statement, or a block, is expected.
constexpr bool governs_statement(token_class token)
{
    return token == close_condition || token == else_word || token == do_word;
}

constexpr bool opens_bracket(token_class token)
{
    return token == open_condition || token == open_bracket || token == open_literal;
}

constexpr bool closes_bracket(token_class token)
{
    return token == close_condition || token == close_bracket;
}

} // namespace

bool open_constructs::is_full() const
{
    return stack_.size() >= max_depth;
}

bool open_constructs::expects_condition() const
{
    // A range test, which relies on the keyword classes lying next to each other.
    return top() >= else_word && top() <= do_word;
}

bool open_constructs::is_in_literal() const
{
    int closed = 0;
    for (std::size_t depth = stack_.size() - 1; depth > 0; --depth) {
        const token_class outer = stack_[depth].token;
        if (closes_bracket(outer) || outer == close_block)
            ++closed;
        else if ((opens_bracket(outer) || outer == open_block) && closed-- == 0)
            return outer == open_literal;
    }
    return false;
}

token_class open_constructs::close_constructs_before(token_class token)
{
    for (;;) {
        if (top() == open_condition && token == close_bracket)
            token = close_condition;
        // An else (6) behind if (a) b; pops the semicolon (7) and with it the condition, and stops
        // at if_word (6), whose column it takes.
        if (precedence_of(token).incoming >= precedence_of(top()).on_stack)
            return token;

        token_class removed = bottom;
        do {
            removed = top();
            stack_.pop_back();
        } while (precedence_of(removed).incoming <= precedence_of(top()).on_stack);
    }
}

int open_constructs::outdent_for(token_class token) const
{
    if (token == close_block || (token == open_block && governs_statement(top())) ||
        (token == if_word && top() == else_word))
        return step_;
    return closes_bracket(token) ? step_ / 2 : 0;
}

int open_constructs::indent_behind(token_class token) const
{
    if (token == semicolon)
        return top() == close_condition || top() == else_word ? -step_ : 0;
    if (token == open_block || governs_statement(token))
        return step_;
    return opens_bracket(token) ? step_ / 2 : 0;
}

int open_constructs::add(token_class token, bool is_label)
{
    token = close_constructs_before(token);
    const int own_column = column() - outdent_for(token);
    const int outdent = is_label && top() == open_block ? step_ : 0;
    // The pushed column leaves out the outdent of a label: in a block whose statements stand at 8,
    // with a step of 4, case stands at 4 and what follows at 8.
    stack_.push_back({token, own_column + indent_behind(token)});
    return own_column - outdent;
}

} // namespace corvane
