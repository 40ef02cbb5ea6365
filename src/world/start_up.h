// Everything between the command line and the main loop: the tables are made, the
// master is loaded and asked how the game is to be set up, and the mudlib is preloaded.
#pragma once

#include "interpreter/eval_cost.h"
#include "world/main_loop.h"
#include "world/options.h"

namespace corvane {

/// Once for a process. Afterwards objects can be loaded and called; no channel is open yet.
/// Ends the program when the command line or the master is of no use.
void start_game(command_line words);

/// Tells the operator that an error has ended a load of the start-up.
void report_anomaly();

/// Loads one file of the start-up with a fresh budget. An error costs no more than that file.
template <typename Load>
void run_start_up_load(const Load& load)
{
    reset_eval_cost();
    if (!run_isolated_job(load))
        report_anomaly();
}

} // namespace corvane
