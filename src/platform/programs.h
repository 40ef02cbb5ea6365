// Running other programs. The whole game waits until the program has ended.
#pragma once

#include <chrono>
#include <initializer_list>

namespace corvane {

/// Runs the program that the first argument names, looked up in PATH, with no shell between and nothing to read.
/// Returns its wait status, which is 0 for success, or -1 when it could not be started. It is killed when
/// `patience` has run out.
int run_program(std::initializer_list<const char*> arguments, std::chrono::seconds patience);

/// Gives the terminal to a command line until it ends. Only for what the operator wrote, never for a game's text.
void run_on_terminal(const char* command_line);

} // namespace corvane
