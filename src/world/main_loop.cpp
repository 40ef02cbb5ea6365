/*
 * Runs the game as a series of isolated jobs, so that an error ends one turn and not the driver.
 * The jobs share global state: the acting objects, the evaluation budget and the call depth. Each
 * turn, user line and shutdown step therefore resets what it depends on before any VXC code runs.
 * Shutdowns and garbage collections are only flagged where they are asked for, and are carried out
 * early in a turn, when no VXC code is running.
 */
#include "world/main_loop.h"

#include "interpreter/command_giver.h"
#include "interpreter/eval_cost.h"
#include "interpreter/interpreter_state.h"
#include "interpreter/machine.h"
#include "interpreter/master.h"
#include "interpreter/replace_program.h"
#include "interpreter/trace.h"
#include "memory/garbage_collector.h"
#include "memory/swap.h"
#include "platform/signals.h"
#include "users/connections.h"
#include "users/ed/ed.h"
#include "users/input_loop.h"
#include "users/input_to.h"
#include "users/output.h"
#include "users/prompt.h"
#include "values/main_loop_jobs.h"
#include "values/mapping.h"
#include "values/reserves.h"
#include "values/runtime_error.h"
#include "values/scoped_value.h"
#include "world/call_outs.h"
#include "world/commands.h"
#include "world/destruction.h"
#include "world/heart_beat.h"
#include "world/load_average.h"
#include "world/object_list.h"
#include "world/options.h"
#include "world/telling.h"

#include <cstdio>
#include <cstdlib>

namespace corvane {
namespace {

constexpr std::size_t line_buffer_size = 2000;

/// None of these counts a reference, so they are dropped before destructed objects are freed.
void forget_acting_objects()
{
    this_job.current_object = nullptr;
    machine.running_object = nullptr;
    machine.calling_object = nullptr;
    acting.command_giver = nullptr;
    acting.active_user = nullptr;
}

void slow_shut_down(int minutes)
{
    const scoped_value privilege{memory.privilege, memory_privilege::master};
    push_integer(minutes);
    apply_master_ob("slow_shut_down", 1);
}

void collect_garbage()
{
    garbage_collection();
    // Cleared before the master is called below, so a request that the master makes there
    // survives.
    main_loop_jobs.gc_requested = false;
    // The minutes are set to 0 before the call, so one shortage is announced only once.
    if (memory.slow_shutdown_minutes != 0)
        slow_shut_down(std::exchange(memory.slow_shutdown_minutes, 0));
}

void run_extra_jobs()
{
    if (main_loop_jobs.gc_requested && !main_loop.shutdown_pending)
        collect_garbage();

    // The master may have asked for either while it was told of the shortage.
    if (main_loop.shutdown_pending)
        shutdown_now();
    // A collection asked for during slow_shut_down brings the next turn back here; otherwise the
    // flag falls.
    main_loop_jobs.extra_pending = main_loop_jobs.gc_requested;

    merge_some_dirty_hash_parts();
    memory.privilege = memory_privilege::user;
}

/// A line behind a "!" is a command, whatever else the user is in the middle of.
void run_escaped_command(object& user, std::string_view line)
{
    if (user.interactive->input_is_hidden())
        add_message("%.*s\n", static_cast<int>(line.size()), line.data());
    // The line still has its "!": "!look" is echoed whole, but run as "look".
    if (!user.destructed())
        run_command_as(line.substr(1), user);
}

void dispatch_line(object& user, std::string_view line)
{
    interactive& connection = *user.interactive;
    // The first taker wins: escape, editor, input_to, then the parser. Without a container the "!"
    // is no escape, and the line goes on to the others unchanged.
    if (line.starts_with('!') && user.container)
        run_escaped_command(user, line);
    else if (connection.ed_buffer)
        ed_handle_line(connection, line);
    else if (!call_input_to(connection, line))
        run_command_as(line, user);
}

void serve_line(object& user, std::string_view line)
{
    // Whatever the turn has run so far, such as another user's logon, is not this user's to pay for.
    reset_eval_cost();
    count_command();
    this_job.current_object = nullptr;
    acting.active_user = &user;
    tracing.call_depth = 0;
    dispatch_line(user, line);
    // The line may have cost the command giver its connection; then there is nobody to prompt, and
    // the waiting output is just flushed.
    if (connection_of(acting.command_giver))
        show_prompt();
    else
        flush_all_output();
}

/// No error in one step of the shutdown keeps the others from being taken.
void run_shutdown_step(void (*step)())
{
    // Each step has its own budget, so a master that uses up its share in notify_shutdown takes
    // nothing from the steps after it.
    reset_eval_cost();
    forget_acting_objects();
    run_isolated_job(step);
}

void check_object_lists()
{
    std::int32_t records = 0;
    // The bound ends the walk even if the list runs in a circle. With a count of 3 such a walk
    // stops at 4 records, and the last check fails instead of the loop never ending.
    for (const object* ob = objects.list; ob && records <= objects.count; ob = ob->next_all, ++records)
        CHECK(!ob->destructed() && ob->ref > 0);
    for (const object* ob = destructed_objects.list; ob && records <= objects.count; ob = ob->next_all, ++records)
        CHECK(ob->destructed() && ob->ref > 0);
    // Destructed objects that are still referred to have records, but are in neither list.
    CHECK(records <= objects.count);
}

} // namespace

void check_between_jobs()
{
    CHECK(value_stack_top.sp == value_stack && machine.control_sp == machine.control_stack);
    check_object_lists();
    check_dirty_mapping_list();
    check_call_out_list();
}

void run_turn()
{
    reset_eval_cost();
    forget_acting_objects();
    finish_destructed_objects();
    // Tested before the extra jobs, so that a signal is acted on in this same turn.
    if (shutdown_signalled())
        shutdown();
    if (main_loop_jobs.extra_pending)
        run_extra_jobs();

    char line[line_buffer_size];
    // A true result means that acting.command_giver, cleared above, now holds the user whose line
    // this is.
    if (next_user_command(line))
        serve_line(*acting.command_giver, line);
    // An error in the line leaves the turn before this test, so a cycle that is due then waits for
    // a later turn.
    if (input_loop.heart_beat_cycle_due)
        run_heart_beat_cycle();
}

void run_main_loop()
{
    std::puts("Setting up ipc.");
    std::fflush(stdout);
    setup_ipc();
    if (!options.no_heart_beats)
        run_isolated_job(run_heart_beat_cycle);
    for (;;) {
        // Reached at the start and after a turn that an error ended, which may have missed the
        // flush in serve_line. Completed turns follow each other without coming here.
        flush_all_output();
        while (run_isolated_job(run_turn)) {
        }
    }
}

void shutdown()
{
    main_loop.shutdown_pending = true;
    // Both flags are needed: this one makes run_turn call run_extra_jobs, which then looks at
    // shutdown_pending.
    main_loop_jobs.extra_pending = true;
}

void shutdown_now()
{
    run_shutdown_step([] { shout("Game driver shouts: Orvex shutting down immediately.\n"); });
    run_shutdown_step([] { apply_master_ob("notify_shutdown", 0); });
    shutdown_ipc();
    run_shutdown_step(remove_users_at_shutdown);
    run_shutdown_step(finish_destructed_objects);
    delete_swap_file();
    std::exit(EXIT_SUCCESS);
}

void clear_top_level_state()
{
    forget_acting_objects();
    reset_interpreter_stacks();
}

bool run_command_as(std::string_view line, object& giver)
{
    const command_giver_scope as_giver{&giver};
    return run_user_command(line);
}

void call_logon(object& user)
{
    const scoped_value as_user{this_job.current_object, &user};
    if (!apply_top_level("logon", user, 0)) {
        add_message("prog %s:\n", user.c_name());
        raise_runtime_error("Could not find logon on the player %s\n", user.c_name());
    }
}

void finish_destructed_objects()
{
    // Closing a connection runs VXC code, which may ask for more of either.
    do {
        apply_pending_replace_programs();
    } while (disconnect_a_destructed_user());
    // The closing of connections may have set these again since the turn began.
    forget_acting_objects();
    complete_destructions();
}

} // namespace corvane
