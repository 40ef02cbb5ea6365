/*
 * Starts other programs with posix_spawnp and waits for them to end. Both entry points share one
 * helper that builds the argument list and wires the child's streams. One then polls against a
 * deadline and kills a child that overruns it; the other lends out the terminal, waits without
 * limit and takes the terminal back.
 */
#include "platform/programs.h"

#include "platform/terminal.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace corvane {
namespace {

constexpr useconds_t microseconds_between_looks = 1000;

enum class streams { no_input, terminal };

/// 0 when it could not be started.
pid_t spawn(std::initializer_list<const char*> arguments, streams wiring)
{
    std::vector<char*> list;
    for (const char* argument : arguments)
        list.push_back(const_cast<char*>(argument));
    list.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (wiring == streams::terminal) {
        posix_spawn_file_actions_adddup2(&actions, terminal_output(), STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, terminal_output(), STDERR_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    }

    // Text still in the buffer goes out now, ahead of what the child prints to the same place.
    std::fflush(stdout);
    pid_t child = 0;
    const int failure = posix_spawnp(&child, list.front(), &actions, nullptr, list.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failure == 0 ? child : 0;
}

int wait_for(pid_t child)
{
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return status;
}

} // namespace

int run_program(std::initializer_list<const char*> arguments, std::chrono::seconds patience)
{
    const pid_t child = spawn(arguments, streams::no_input);
    if (child == 0)
        return -1;

    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (int status = 0; std::chrono::steady_clock::now() < deadline; usleep(microseconds_between_looks)) {
        // waitpid gives 0 while the child still runs, so the loop sleeps for 1 ms and looks again.
        if (const pid_t ended = waitpid(child, &status, WNOHANG))
            return ended == child ? status : -1;
    }
    // The child has not been reaped yet, so the number is still its own. The wait that follows
    // keeps it from staying a zombie.
    kill(child, SIGKILL);
    return wait_for(child);
}

void run_on_terminal(const char* command_line)
{
    if (!terminal_is_open())
        return;
    lend_terminal();
    // A failed start skips the wait but still reaches reclaim_terminal.
    if (const pid_t child = spawn({"/bin/sh", "-c", command_line}, streams::terminal))
        wait_for(child);
    reclaim_terminal();
}

} // namespace corvane
