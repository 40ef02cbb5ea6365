// What the host's signals mean to the game. A handler only notes what came, or
// gives the terminal back on the way out; whatever needs the game is done by the
// main loop between jobs.
//
// - SIGTERM and SIGINT ask for the shutdown of Alt-X, so the master hears of it
//   and the players are saved. So does SIGHUP when the program was started
//   without a terminal. A second such signal ends the program at once.
// - SIGHUP for a program that was started on a terminal says that the terminal
//   has gone; the serial lines play on without it.
// - SIGPIPE means nothing: the write that met a reader that has gone fails, and
//   only that text is lost.
// - SIGINT and SIGQUIT while an operator's program has the terminal are for that
//   program.
// - Every other signal that ends a program still does, after the terminal has
//   been given back.
//
// A disposition other than the default one, as the sanitizers or nohup leave
// it, is kept.
#pragma once

namespace corvane {

/// Installs the handlers. First thing at start-up, before anything is written.
void handle_host_signals();

/// True once a signal has asked for the shutdown.
bool shutdown_signalled();

/// Forgets the signals that came, as at program start. The handlers stay: they belong to the process rather than to
/// the game, they only take notes, and without them a broken pipe would end the process that goes on.
void reset_signals();

} // namespace corvane
