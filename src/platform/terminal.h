// The operator's terminal: the one that is the standard input, if there is one.
//
// While it is open it is raw and belongs to ncurses (see screen.h and
// keyboard.h). It is put back as it was found at exit, and before a signal ends
// the program (signals.h). When it goes away the program carries on without it.
#pragma once

namespace corvane {

/// Takes the terminal over. Does nothing when the standard input is no terminal.
void open_terminal();

/// Gives the terminal back for good, with the program's last output readable on it. Call it before any way out that
/// is not exit(). Safe at any time: twice, with no terminal, with no memory left.
void restore_terminal();

/// As restore_terminal, with only what a signal handler may call; so the standard output's buffer is lost.
void give_back_terminal_in_handler();

bool terminal_is_open();

/// While an operator's program has it.
bool terminal_is_lent();

/// The descriptor on which the terminal is written, wherever the standard output may lead.
int terminal_output();

/// Puts the terminal back as it was found, and clears it, for another program to use until reclaim_terminal.
void lend_terminal();
void reclaim_terminal();

/// Gives the terminal back as the end of the program does, if it was taken, so that the operator's terminal is not
/// left in the game's modes; then frees ncurses' screen and closes the stream and the descriptor on which it was
/// written. open_terminal may then take it over again, as at program start. The exit handler that open_terminal has
/// registered stays, and finds nothing to do.
void reset_terminal();

} // namespace corvane
