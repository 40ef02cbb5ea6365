#include "platform/signals.h"

#include "platform/terminal.h"

#include <csignal>
#include <initializer_list>

#include <unistd.h>

namespace corvane {
namespace {

/// What the signals have told. reset_signals() gives it its first value again.
struct signal_notes {
    volatile std::sig_atomic_t shutdown_signal_seen = 0;

    /// A SIGHUP for a program on a terminal is the terminal hanging up.
    bool started_on_terminal = false;
};
signal_notes host_signals;

/// The signal, blocked while its handler runs, ends the program as the handler returns.
void end_at_once(int number)
{
    give_back_terminal_in_handler();
    std::signal(number, SIG_DFL);
    std::raise(number);
}

bool is_for_lent_terminal(int number)
{
    return terminal_is_lent() && (number == SIGINT || number == SIGQUIT);
}

void on_shutdown_signal(int number)
{
    if (is_for_lent_terminal(number))
        return;
    if (host_signals.shutdown_signal_seen > 0)
        end_at_once(number);
    host_signals.shutdown_signal_seen = 1;
}

void on_deadly_signal(int number)
{
    if (!is_for_lent_terminal(number))
        end_at_once(number);
}

/// Unlike SIG_IGN, this is not inherited by the programs that the operator runs.
void on_harmless_signal(int /*number*/) {}

/// Chooses when the signal comes, so that a game started again in the process answers as it was started.
void on_hang_up(int number)
{
    if (!host_signals.started_on_terminal)
        on_shutdown_signal(number);
}

void handle_unless_taken(int number, void (*handler)(int))
{
    struct sigaction action {};
    if (sigaction(number, nullptr, &action) != 0 || action.sa_handler != SIG_DFL)
        return;
    action.sa_handler = handler;
    action.sa_flags = SA_RESTART;
    sigaction(number, &action, nullptr);
}

/// Those whose default is to end the program, and that have no other meaning here.
constexpr int deadly_signals[] = {
    SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT,   SIGBUS,  SIGFPE, SIGUSR1, SIGSEGV,
    SIGUSR2,   SIGALRM, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,  SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};

} // namespace

void handle_host_signals()
{
    host_signals.started_on_terminal = isatty(STDIN_FILENO) != 0;
    for (const int number : {SIGTERM, SIGINT})
        handle_unless_taken(number, on_shutdown_signal);
    handle_unless_taken(SIGHUP, on_hang_up);

    // A write past the host's limit on file sizes is to fail as on a full disk.
    for (const int number : {SIGPIPE, SIGXFSZ})
        handle_unless_taken(number, on_harmless_signal);

    for (const int number : deadly_signals)
        handle_unless_taken(number, on_deadly_signal);
    for (int number = SIGRTMIN; number <= SIGRTMAX; ++number)
        handle_unless_taken(number, on_deadly_signal);
}

bool shutdown_signalled()
{
    return host_signals.shutdown_signal_seen > 0;
}

void reset_signals()
{
    host_signals = {};
}

} // namespace corvane
