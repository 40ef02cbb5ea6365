// A real game in the fuzzer's own process, on a temporary copy of tests/mudlib with
// fuzz/mudlib laid over it. Its master lets nobody write outside /scratch, and its
// users sit at the virtual consoles.
//
// The game outlasts an input, unless it is left: what stays are the blueprints of
// the mudlib's own files, which saves compiling them. A game that is left is
// forgotten whole, and the next input starts a new one, as a new process would.
#pragma once

#include <span>
#include <string_view>

namespace corvane {

/// Whether what an input did can have left values that refer to each other. If not, all garbage is a leak.
enum class cycles { impossible, possible };

/// Starts the game, unless it runs.
void enter_sandbox();

/// Ends the game, if it runs, by giving the driver its state at program start. The sandbox's files stay.
void leave_sandbox();

/// `name` is relative to the mudlib.
void write_sandbox_file(const char* name, std::string_view contents);

/// Calls `function` in the object `file`, as a job of its own, with strings for arguments. False after an error.
bool call_in_sandbox(const char* file, const char* function, std::span<const std::string_view> arguments = {});

/// Runs the main loop until it has nothing to do but wait, and through the heart-beat cycle that ends the wait.
void run_until_idle();

/// Types at a console, which gets a user first if it has none, and runs until idle.
void type_at_console(int index, std::string_view bytes);

void hang_up_console(int index);

/// Has the main loop collect garbage. What it frees counts at the end of the input.
void collect_in_sandbox();

/// Ends an input: removes its users, objects and files, and collects the garbage.
void sweep_sandbox(cycles left_behind);

} // namespace corvane
