#include "users/connections.h"

#include "host/channels.h"
#include "interpreter/command_giver.h"
#include "interpreter/eval_cost.h"
#include "interpreter/master.h"
#include "interpreter/trace.h"
#include "interpreter/world_services.h"
#include "users/ed/ed.h"
#include "users/input_to.h"
#include "users/output.h"
#include "users/snoop.h"
#include "values/reserves.h"
#include "values/runtime_error.h"
#include "values/scoped_value.h"
#include "world/destruction.h"
#include "world/main_loop.h"

#include <algorithm>
#include <cstdio>
#include <new>

namespace corvane {
namespace {

interactive*& slot_holding(const interactive* user)
{
    return *std::find(connected_users.slots.begin(), connected_users.slots.end(), user);
}

/// Null when the master cannot take it now.
interactive* lend_connection_to_master(int channel)
{
    assert_master_ob_loaded();
    void* block = the_master.ob->interactive ? nullptr : allocate_block(sizeof(interactive));
    if (!block)
        return nullptr;

    auto* user = new (block) interactive;
    user->channel = channel;
    user->peer_address = channel_address(channel);
    user->last_input_time = world_clock.driver_time;
    user->user_object = &reference_object(*the_master.ob);
    the_master.ob->interactive = user;
    the_master.ob->set(O_ONCE_INTERACTIVE);
    slot_holding(nullptr) = user;
    ++connected_users.count;
    return user;
}

/// Null, with the channel told why and closed, when there is no room for another user.
interactive* admit(int channel)
{
    const bool full = connected_users.count == max_users;
    interactive* user = nullptr;
    const scope_exit refusal{[&] {
        if (user)
            return;
        channel_write(channel,
                      full ? "Orvex is full. Come back later.\r\n" : "Cannot accept connections. Come back later.\r\n");
        channel_close(channel);
    }};
    if (!full)
        user = lend_connection_to_master(channel);
    return user;
}

/// Null unless the master names an object that can take a connection.
object* ask_for_user_object()
{
    const svalue* answer = apply_master_ob("connect", 0);
    object* candidate = answer && answer->type == T_OBJECT ? if_alive(&answer->as_object()) : nullptr;
    return candidate && !candidate->interactive && candidate != the_master.ob ? candidate : nullptr;
}

void bind_connection(interactive* user, object& ob)
{
    ob.interactive = user;
    if (!user)
        return;
    user->user_object = &ob;
    user->catch_tell_enabled = true;
    if (user->snooping)
        user->snooping->snooper = &ob;
}

void leave_snoop_links(interactive& user)
{
    remove_snooper(user);
    stop_snooping(user);
}

void say_goodbye(interactive& user)
{
    user.catch_tell_enabled = false;
    leave_snoop_links(user);
    acting.command_giver = user.user_object;
    tracing.active_bits |= user.trace_flags;
    add_forced_message("Closing down.\n");
    if (user.ed_buffer)
        ed_save_buffer_on_disconnect(user);
}

/// Runs no VXC code, so nothing can be hung on the record behind its back.
void close_and_free(interactive& user)
{
    leave_snoop_links(user);
    flush_output(user);
    channel_close(user.channel);

    if (user.pending_input_to)
        free_input_to_record(*user.pending_input_to);
    if (user.modify_command_object)
        release_object(*user.modify_command_object);
    for (const shared_string text : {user.notify_fail_text, user.trace_object_prefix}) {
        if (text)
            release_shared_string(text);
    }
    release_value(user.prompt);

    object& ob = *user.user_object;
    ob.interactive = nullptr;
    slot_holding(&user) = nullptr;
    --connected_users.count;
    free_block(&user);
    release_object(ob);
}

} // namespace

void setup_ipc()
{
    init_channels(shutdown_now);
}

void shutdown_ipc()
{
    std::puts("Shutting down ipc...");
    shutdown_channels();
}

void new_user(int channel)
{
    if (debugging.level > 1)
        write_debug_log("New player at socket %d.\n", channel);
    interactive* user = admit(channel);
    if (!user)
        return;

    acting.command_giver = the_master.ob;
    tracing.active_bits = 0;
    object* ob = ask_for_user_object();
    if (!ob)
        return remove_interactive(*user->user_object);

    exchange_connections(*ob, *user->user_object);
    acting.command_giver = ob;
    call_logon(*ob);
    flush_all_output();
}

void remove_interactive(object& ob)
{
    interactive& user = *ob.interactive;
    if (std::exchange(user.removal_started, true))
        fatal_error("Double call to remove_interactive()\n");

    const command_giver_scope restored;
    const scoped_value privileged{memory.privilege, std::max(memory.privilege, memory_privilege::master)};
    const scope_exit finish{[&] {
        close_and_free(user);
        this_job.current_object = nullptr;
    }};
    this_job.current_object = &ob;
    if (!ob.destructed()) {
        push_object_ref(ob);
        apply_master_ob("disconnect", 1);
    }
    say_goodbye(user);
}

void exchange_connections(object& to, object& from)
{
    interactive* const moving = from.interactive;
    interactive* const displaced = to.interactive;
    flush_output(*moving);
    bind_connection(displaced, from);
    bind_connection(moving, to);
    if (!displaced) {
        reference_object(to).set(O_ONCE_INTERACTIVE);
        from.clear(O_ONCE_INTERACTIVE);
        release_object(from);
    }

    if (acting.command_giver == &from)
        acting.command_giver = &to;
    else if (acting.command_giver == &to)
        acting.command_giver = if_alive(&from);
}

void remove_users_at_shutdown()
{
    for (const interactive* user : connected_users.slots) {
        if (!user || user->user_object->destructed())
            continue;
        acting.command_giver = user->user_object;
        tracing.active_bits |= user->trace_flags;
        reset_eval_cost();
        push_object_ref(*user->user_object);
        apply_master_ob("remove_player", 1);
        if (!user->user_object->destructed())
            destruct_without_master(*user->user_object);
    }
}

} // namespace corvane
