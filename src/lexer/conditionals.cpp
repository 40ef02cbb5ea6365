/*
 * Decides which branch of a conditional is compiled, and skips the others. A true condition pushes
 * an entry on the stack and lets compiling go on. A false one skips forward until an #else or a
 * true #elif pushes the entry, or #endif ends the conditional without one. When a compiled branch
 * meets #else or #elif, its entry is popped and the rest is skipped up to #endif.
 */
#include "lexer/conditionals.h"

#include "lexer/comments.h"
#include "lexer/if_expression.h"
#include "lexer/source_input.h"
#include "values/scoped_value.h"

#include <vector>

namespace corvane {
namespace {

// Tells what may still follow: a true branch can be ended by #else, #elif or #endif, an else
// branch by #endif alone.
enum class if_state : char { in_true_branch, in_else_branch };

struct conditional_stack {
    std::vector<if_state> if_stack;
};
conditional_stack conditionals;

/// The name of the directive on the line that begins at the input; empty when there is none.
std::string_view take_directive_name()
{
    if (!take_input("#"))
        return {};
    take_input_while(is_white_space);
    return take_input_while(is_identifier_character);
}

enum class branch_end { at_else, at_elif, at_endif };

/// Skips to the next directive that belongs to the same conditional, and leaves the input behind its name.
branch_end skip_conditional_lines()
{
    // `depth` counts the conditionals opened within the skipped lines. After "#if 0", an inner
    // "#if 1" makes it 1, the inner #else is passed over, the inner #endif makes it 0, and only
    // then does an #else count.
    for (int depth = 0;; take_rest_of_line()) {
        end_line();
        if (at_end_of_file()) {
            const scoped_value last_line{compilation.current_line, compilation.current_line - 1};
            lexer_error("Unexpected end of file while skipping");
            // Answering as for #endif makes the callers' loops stop.
            return branch_end::at_endif;
        }
        const std::string_view name = take_directive_name();
        if (name == "if" || name == "ifdef" || name == "ifndef")
            ++depth;
        else if (depth > 0)
            depth -= name == "endif";
        else if (name == "endif")
            return branch_end::at_endif;
        else if (name == "else")
            return branch_end::at_else;
        else if (name == "elif")
            return branch_end::at_elif;
    }
}

/// Skips false branches until one is to be compiled, or the conditional ends.
void find_true_branch()
{
    for (;;) {
        const branch_end end = skip_conditional_lines();
        // Read after #else and #endif too, since the input must end up on the newline.
        const std::string rest = read_line_without_comments();
        if (end == branch_end::at_else)
            conditionals.if_stack.push_back(if_state::in_else_branch);
        if (end != branch_end::at_elif)
            return;

        const std::optional<bool> holds = evaluate_condition(rest);
        if (!holds)
            return;
        if (*holds) {
            // Recorded like a true #if, so a later #else or #elif ends this branch in the same
            // way.
            conditionals.if_stack.push_back(if_state::in_true_branch);
            return;
        }
    }
}

} // namespace

void push_if_state(bool holds)
{
    if (holds)
        conditionals.if_stack.push_back(if_state::in_true_branch);
    else
        find_true_branch();
}

void begin_if(std::string_view condition)
{
    if (const std::optional<bool> holds = evaluate_condition(condition))
        push_if_state(*holds);
}

void end_true_branch()
{
    if (conditionals.if_stack.empty() || conditionals.if_stack.back() != if_state::in_true_branch) {
        print_compile_error("Unexpected #else");
        return;
    }
    conditionals.if_stack.pop_back();
    // Later branches are skipped without evaluating their conditions, because one branch has been
    // compiled already.
    while (skip_conditional_lines() != branch_end::at_endif)
        take_rest_of_line();
    read_line_without_comments();
}

void end_conditional()
{
    if (conditionals.if_stack.empty())
        print_compile_error("Unexpected #endif");
    else
        conditionals.if_stack.pop_back();
}

void report_open_conditionals()
{
    if (!conditionals.if_stack.empty())
        print_compile_error(conditionals.if_stack.back() == if_state::in_else_branch ? "Missing #endif"
                                                                                     : "Missing #else");
}

void forget_conditionals()
{
    conditionals.if_stack.clear();
}

void reset_conditionals()
{
    conditionals = {};
}

} // namespace corvane
