/*
 * Keeps one counted string per connection in notify_fail_text. Setting, clearing and printing all
 * swap the field's content, so whoever takes the old text out is also the one to release it.
 */
#include "users/notify_fail.h"

#include "interpreter/command_giver.h"
#include "text/process_string.h"
#include "users/interactive.h"
#include "values/messages.h"

namespace corvane {
namespace {

/// Takes over the reference of `text`.
void replace_text(interactive* user, shared_string text)
{
    if (!user)
        return;
    if (const shared_string former = std::exchange(user->notify_fail_text, text))
        release_shared_string(former);
}

} // namespace

void set_notify_fail(std::string_view text)
{
    if (interactive* user = connection_of(acting.command_giver))
        replace_text(user, share_string_or_raise(text));
}

void print_notify_fail()
{
    interactive* user = connection_of(acting.command_giver);
    if (!user)
        return;
    // Taken out of the record before the expansion, so that a text set while process_string runs
    // would stay for later.
    const owned_string text{std::exchange(user->notify_fail_text, {})};
    if (!text.get())
        return add_message_text("What ?\n");

    // An expansion that yields no string falls back to the text as it was set.
    const owned_value expanded{process_string(text.get().view())};
    add_message_text(expanded.get().type == T_STRING ? expanded.get().text() : text.get().view());
}

void clear_notify_fail()
{
    replace_text(connection_of(acting.command_giver), {});
}

void clear_all_notify_fail()
{
    // Slots may be null, which replace_text passes over.
    for (interactive* user : connected_users.slots)
        replace_text(user, {});
}

} // namespace corvane
