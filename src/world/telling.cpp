/*
 * Delivers text to objects and users. An object without a connection gets it through its
 * catch_tell function, a connected one through the message output, with itself as command giver
 * for that time. shout() cleans the text, logs it if the shouter has a name, and sends it to the
 * other connected users. The calls into objects can run any game code, so what is needed after
 * such a call is noted before it or tested again.
 */
#include "world/telling.h"

#include "host/real_paths.h"
#include "interpreter/apply.h"
#include "interpreter/command_giver.h"
#include "interpreter/trace.h"
#include "users/interactive.h"
#include "values/messages.h"
#include "values/runtime_error.h"
#include "values/value_stack.h"
#include "world/object_list.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace corvane {
namespace {

constexpr std::size_t max_written_length = 9500;
constexpr const char* shout_log = "log/SHOUTS";

void print_string_to_command_giver(std::string_view text)
{
    // A text of 9500 bytes still passes; one of 9501 raises the error.
    if (text.size() > max_written_length)
        raise_runtime_error("Too long string.\n");
    // A giver that takes commands but has no connection is called; in the other cases, no giver at
    // all among them, the text goes to the message output.
    if (acting.command_giver && acting.command_giver->has(O_ENABLE_COMMANDS) && !acting.command_giver->interactive)
        send_catch_tell(*acting.command_giver, text);
    else
        add_message_text(text);
}

std::string blank_out_unprintables(std::string_view text)
{
    // Newlines stay, but a tab becomes a space. A byte above 127 is blanked whether char is signed
    // or not: it is either negative, and so below the space, or above the tilde.
    const auto is_unprintable = [](char c) { return (c < ' ' || c > '~') && c != '\n'; };
    std::string printable{text};
    std::replace_if(printable.begin(), printable.end(), is_unprintable, ' ');
    return printable;
}

std::optional<std::string> shouter_name()
{
    // A command giver who gives no name leaves the shout without one; the current object's uid is
    // not tried instead.
    if (acting.command_giver) {
        const svalue* const answer = apply_function("query_real_name", *acting.command_giver, 0);
        if (answer && answer->type == T_STRING)
            return std::string{answer->text()};
    } else if (this_job.current_object && this_job.current_object->uid) {
        return std::string{this_job.current_object->uid->name.view()};
    }
    return std::nullopt;
}

void log_shout(const std::string& name, const std::string& text)
{
    if (!stays_beneath_current_directory(shout_log))
        return;
    // Opened for appending, and not passed on to child processes. If it cannot be opened, for want
    // of the directory perhaps, the shout goes unlogged but is still sent.
    if (std::FILE* const log = std::fopen(shout_log, "ae")) {
        std::fprintf(log, "%s: %s\n", name.c_str(), text.c_str());
        std::fclose(log);
    }
}

// A list made beforehand, because the object list may change while a shout is being delivered.
std::vector<object*> connected_objects()
{
    std::vector<object*> users;
    for (object* ob = objects.list; ob; ob = ob->next_all) {
        if (ob->interactive)
            users.push_back(ob);
    }
    return users;
}

} // namespace

bool send_catch_tell(object& ob, std::string_view text)
{
    push_malloced_copy(text);
    // An answer of 0 still counts as caught; only no answer at all does not.
    return apply_function("catch_tell", ob, 1) != nullptr;
}

// False means that the text was not caught and is still to be shown. After a failed call the flag
// is normally cleared, which saves later texts the useless call. The object must be interactive.
bool interactive_catch_tell(object& ob, std::string_view text)
{
    interactive& user = *ob.interactive;
    // What an object sends to itself is not caught, so a catch_tell that writes to its own user
    // does not call itself without end.
    if (!user.catch_tell_enabled || &ob == this_job.current_object)
        return false;

    tracing.active_bits |= user.trace_flags;
    if (send_catch_tell(ob, text))
        return true;

    // A call from a shadow passes over that shadow, which may have the function itself.
    if (!this_job.current_object || !this_job.current_object->shadow_target)
        user.catch_tell_enabled = false;
    return false;
}

void tell_object(object& ob, std::string_view text)
{
    if (ob.destructed())
        return;
    if (ob.interactive) {
        // The message output goes to the command giver, so the listener takes that place until the
        // scope ends.
        const command_giver_scope as_listener{&ob};
        add_message_text(text);
    } else {
        send_catch_tell(ob, text);
    }
}

void tell_object(object& ob, shared_string text)
{
    if (ob.destructed() || ob.interactive)
        return tell_object(ob, text.view());
    // The string is handed over by reference instead of being copied. The pushed value needs a
    // reference of its own, as the caller keeps his.
    push_value(shared_string_value(reference_shared_string(text)));
    apply_function("catch_tell", ob, 1);
}

void print_value_to_command_giver(const svalue& value)
{
    switch (value.type) {
    case T_STRING:
        return print_string_to_command_giver(value.text());
    case T_OBJECT:
        return add_message("OBJ(%s)", value.as_object().c_name());
    case T_INT:
        return add_message("%d", value.payload);
    case T_FLOAT:
        // At most six significant digits are shown: 1234567.0 becomes 1.23457e+06.
        return add_message("%g", value.as_double());
    case T_ARRAY:
        return add_message_text("<ARRAY>");
    default:
        return add_message_text("<UNKNOWN>");
    }
}

void shout(std::string_view text)
{
    const command_giver_scope keep_giver;
    // Noted before shouter_name() calls into the giver, so that the right user is left out below.
    const object* const shouter = acting.command_giver;
    const std::string printable = blank_out_unprintables(text);

    if (const auto name = shouter_name())
        log_shout(*name, printable);

    for (object* const user : connected_objects()) {
        // The connection is tested again, since an earlier delivery in this loop may have ended
        // it.
        if (user != shouter && user->interactive && user->container)
            tell_object(*user, printable);
    }
}

} // namespace corvane
