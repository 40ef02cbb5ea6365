/*
 * Shows the prompt kept in the user's record, either a string or a closure whose string result is
 * printed, and then flushes everybody's output.
 */
#include "users/prompt.h"

#include "interpreter/closure.h"
#include "interpreter/command_giver.h"
#include "users/output.h"
#include "values/runtime_error.h"
#include "values/scoped_value.h"
#include "values/value_stack.h"

namespace corvane {
namespace {

void print_computed_prompt(const interactive& user)
{
    // The closure may set another prompt, and so drop the record's reference.
    const owned_value closure{copy_value(user.prompt)};
    {
        // The closure runs with the command giver as the current object, and the former one is
        // back before the result is printed.
        const scoped_value caller{this_job.current_object, acting.command_giver};
        call_closure(closure.get(), 0);
    }
    // A result that is no string prints nothing, but is still released.
    const owned_value result{take_top_value()};
    if (result.get().type == T_STRING)
        add_message_text(result.get().text());
}

} // namespace

void show_prompt()
{
    if (!acting.command_giver)
        fatal_error("command_giver == 0.\n");
    if (const interactive* user = acting.command_giver->interactive; user && !user->pending_input_to) {
        if (user->prompt.type == T_CLOSURE)
            print_computed_prompt(*user);
        else if (user->prompt.type == T_STRING)
            add_message_text(user->prompt.text());
    }
    // Reached without a prompt as well, so waiting output goes out in each case.
    flush_all_output();
}

void set_prompt_text(interactive& user, const char* text)
{
    release_value(std::exchange(user.prompt, constant_string_value(text)));
}

} // namespace corvane
