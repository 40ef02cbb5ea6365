#include "platform/programs.h"

#include "platform/terminal.h"

#include <cerrno>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace corvane {
namespace {

enum class streams { no_input, terminal };

int spawn_and_wait(std::initializer_list<const char*> arguments, streams wiring)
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

    std::fflush(stdout);
    pid_t child = 0;
    const int failure = posix_spawnp(&child, list.front(), &actions, nullptr, list.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failure != 0)
        return -1;

    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return status;
}

} // namespace

int run_program(std::initializer_list<const char*> arguments)
{
    return spawn_and_wait(arguments, streams::no_input);
}

void run_on_terminal(const char* command_line)
{
    if (!terminal_is_open())
        return;
    lend_terminal();
    spawn_and_wait({"/bin/sh", "-c", command_line}, streams::terminal);
    reclaim_terminal();
}

} // namespace corvane
