// Everything between the command line and the main loop: the tables are made, the
// master is loaded and asked how the game is to be set up, and the mudlib is preloaded.
#pragma once

#include "interpreter/eval_cost.h"
#include "world/main_loop.h"
#include "world/options.h"

namespace corvane {

/// Once for a process, or again after reset_driver_state(). Afterwards objects can be loaded and called; no channel is
/// open yet. Ends the program when the command line or the master is of no use.
void start_game(command_line words);

/// Gives every subsystem its state at program start, so that start_game() can run again in the same process: the
/// floors above first, since nothing is freed, and the heap, with all that it held, last. What a game had open is
/// closed: the debug log, the swap file (which goes), the serial lines and the terminal, given back to the operator.
/// The mudlib stays the current directory, and the signal handlers stay.
void reset_driver_state();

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
