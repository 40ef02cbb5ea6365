// The driver's only scheduler. Each turn starts a fresh evaluation budget, frees
// the objects destructed in the turn before, does the jobs that flags ask for,
// and then carries out one user's line, the heart-beat cycle, or both. An error
// that nobody else takes ends the turn, and nothing more.
#pragma once

#include "interpreter/error_context.h"
#include "values/check.h"
#include "values/object_record.h"

#include <string_view>

namespace corvane {

/// What the next turn is asked to do beside its work.
struct main_loop_flags {
    /// Set by the efun shutdown; the next turn, or start-up, acts on it.
    bool shutdown_pending = false;
};
inline main_loop_flags main_loop;

/// One turn, which waits when there is nothing to do. Raises the errors that end it.
void run_turn();

/// Opens the consoles and the serial lines, and runs the game until it is shut down.
[[noreturn]] void run_main_loop();

/// Asks for a shutdown at the start of the next turn.
void shutdown();

/// Tells the users and the master, and ends the program with status 0. Only while no VXC code runs.
[[noreturn]] void shutdown_now();

/// After an error has reached a top-level recovery point: nobody runs, and both stacks are empty.
void clear_top_level_state();

/// In a checked build: both stacks are empty, and the lists of objects, dirty mappings and call_outs hold together.
void check_between_jobs();

/// As run_top_level_job, and an error leaves nothing of the job behind.
template <typename Job>
bool run_isolated_job(const Job& job)
{
    const bool completed = run_top_level_job(job);
    if (!completed)
        clear_top_level_state();
    if constexpr (checked_build)
        check_between_jobs();
    return completed;
}

/// Gives `line` to the command parser with `giver` as the command giver. True when an action took it.
bool run_command_as(std::string_view line, object& giver);

/// Calls logon in the object of a new connection. Raises when it has no such function.
void call_logon(object& user);

/// Carries out the pending replace_programs, and frees the objects destructed since the last call. Only between jobs.
void finish_destructed_objects();

} // namespace corvane
