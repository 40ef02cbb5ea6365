// Running other programs. The whole game waits until the program has ended.
#pragma once

#include <initializer_list>

namespace corvane {

/// Runs the program that the first argument names, looked up in PATH, with no shell between and nothing to read.
/// Returns its wait status, which is 0 for success, or -1 when it could not be started.
int run_program(std::initializer_list<const char*> arguments);

/// Gives the terminal to a command line until it ends. Only for what the operator wrote, never for a game's text.
void run_on_terminal(const char* command_line);

} // namespace corvane
