// The efuns that ask about connected users, and those that shape a user's dialogue with the game.
#include "config/settings.h"
#include "interpreter/command_giver.h"
#include "interpreter/efun_arguments.h"
#include "interpreter/world_services.h"
#include "users/input_to.h"
#include "users/notify_fail.h"
#include "users/output.h"
#include "users/prompt.h"

#include <algorithm>
#include <cstdio>

namespace corvane {
namespace {

// A bit within the flags argument of input_to, so 3 hides the input just as 1 does.
constexpr std::int32_t input_to_no_echo = 1;

/// The number that makes set_prompt and set_modify_command only answer.
constexpr std::int32_t query_only = -1;

// Takes null as well, because slots of connected_users may be empty.
bool is_living_user(const interactive* user)
{
    return user && !user->user_object->destructed();
}

interactive& modifying_user()
{
    if (!this_job.current_object->interactive)
        raise_runtime_error("set_modify_command in non-interactive object\n");
    return *this_job.current_object->interactive;
}

} // namespace

svalue* efun_users(svalue* sp)
{
    // Counts with the same test that the loop below fills by, so the array has exactly one item
    // for each user found.
    array& users = allocate(std::count_if(connected_users.slots.begin(), connected_users.slots.end(), is_living_user));
    svalue* item = users.begin();
    for (const interactive* user : connected_users.slots) {
        if (is_living_user(user))
            *item++ = new_object_value(user->user_object);
    }
    return replace_with_array(sp, users);
}

svalue* efun_query_idle(svalue* sp)
{
    const interactive* user = object_argument(sp, 1).interactive;
    if (!user)
        raise_runtime_error("query_idle() of non-interactive object.\n");
    return replace_with_int(sp, wrapping_subtract(world_clock.driver_time, user->last_input_time));
}

svalue* efun_query_ip_number(svalue* sp)
{
    if (argument_count() > 0 && sp->type != T_OBJECT)
        raise_runtime_error("Bad optional argument to query_ip_number()\n");
    // Without an argument the question is about the command giver.
    const interactive* user = connection_of(argument_count() > 0 ? &sp->as_object() : acting.command_giver);
    if (!user)
        return replace_with_int(sp, 0);

    // The first part of the text is the lowest byte: 0x04030201 gives 1, 2, 3 and 4. The shift
    // binds tighter than the mask.
    const auto byte = [&](int index) { return user->peer_address >> 8 * index & 0xff; };
    // The longest possible text with its NUL, 16 bytes.
    char text[sizeof "255.255.255.255"];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", byte(0), byte(1), byte(2), byte(3));
    return replace_with_string(sp, text);
}

svalue* efun_query_ip_name(svalue* sp)
{
    // No name is looked up; the answer is the same numeric text.
    return efun_query_ip_number(sp);
}

svalue* efun_query_host_name(svalue* sp)
{
    return replace_with(sp, constant_string_value(host_name));
}

svalue* efun_remove_interactive(svalue* sp)
{
    interactive* user = object_argument(sp, 1).interactive;
    // Only marks the connection for closing. What is buffered is written first, and from then on
    // add_message no longer takes this user for a receiver, though add_forced_message does. A
    // removal already under way is left alone.
    if (user && !user->removal_started) {
        flush_output(*user);
        user->close_requested = true;
    }
    return drop_arguments(sp);
}

svalue* efun_notify_fail(svalue* sp)
{
    set_notify_fail(string_argument(sp, 1));
    return drop_arguments(sp);
}

svalue* efun_input_to(svalue* sp)
{
    svalue& function = typed_argument(sp, 1, T_STRING);
    const bool hide_input = (optional_int_argument(sp, 2, 0) & input_to_no_echo) != 0;
    constexpr int first_extra = 3;
    for (int number = first_extra; number <= argument_count(); ++number) {
        // Checked before the record is made, so the error leaves no record behind.
        if (argument(sp, number).type == T_LVALUE)
            raise_bad_argument(number);
    }

    input_to_record& record =
        new_input_to_record(*this_job.current_object, make_string_shared(function), arguments_from(sp, first_extra));
    // Once attached, the record is no longer this function's to free. If attaching fails it still
    // is, and the efun returns 0.
    const bool attached = attach_input_to(acting.command_giver, record, hide_input);
    if (!attached)
        free_input_to_record(record);
    return replace_with_truth(sp, attached);
}

svalue* efun_set_prompt(svalue* sp)
{
    object& ob = object_argument(sp, 2);
    if (!ob.interactive)
        raise_bad_argument(2);
    svalue& prompt = argument(sp, 1);
    if (prompt.type == T_STRING || prompt.type == T_CLOSURE) {
        // The former prompt leaves the slot by the exchange and becomes the result, so its
        // reference passes to the caller instead of being released.
        const svalue settled = place_value(take_value(prompt));
        return replace_with(sp, std::exchange(prompt_slot(ob), settled));
    }
    // Both 0 and -1 only ask for the prompt, while a number such as 5 is a bad argument.
    if (const std::int32_t number = int_argument(sp, 1); number != 0 && number != query_only)
        raise_bad_argument(1);
    // A copy, because the slot keeps its own value.
    return replace_with(sp, copy_value(prompt_slot(ob)));
}

svalue* efun_set_modify_command(svalue* sp)
{
    const interactive& before_loading = modifying_user();
    // The query ends here, before anything could be loaded or changed.
    if (sp->type == T_INT && sp->payload == query_only)
        return replace_with_object(sp, before_loading.modify_command_object);

    object* modifier = nullptr;
    // A zero leaves `modifier` null, which removes the present one.
    if (!sp->is_zero()) {
        modifier = object_or_name_argument(sp, 1);
        if (!modifier)
            raise_bad_argument(1);
    }
    // Looked up a second time, since finding the modifier by name may load it, and code run by
    // that could end this connection. The earlier reference might then be stale.
    interactive& user = modifying_user();
    object* const former = std::exchange(user.modify_command_object, modifier ? &reference_object(*modifier) : nullptr);
    // Built while the record's reference still keeps the former object alive. Releasing first
    // could free the object that is to be returned.
    const svalue result = new_object_value(former);
    if (former)
        release_object(*former);
    return replace_with(sp, result);
}

} // namespace corvane
