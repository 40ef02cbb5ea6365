#include "platform/stray_output.h"

#include <array>
#include <cstdio>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane {
namespace {

struct standard_stream {
    int descriptor;
    int original = -1; ///< where it led before it was captured
};

std::array<standard_stream, 2> streams{{{STDOUT_FILENO}, {STDERR_FILENO}}};
int store = -1;

bool leads_to_the_terminal(int descriptor)
{
    struct stat stream {};
    struct stat terminal {};
    return isatty(descriptor) && fstat(descriptor, &stream) == 0 && fstat(STDIN_FILENO, &terminal) == 0 &&
           stream.st_rdev == terminal.st_rdev;
}

template <typename Consumer>
void empty_store(Consumer consume)
{
    char chunk[4096];
    off_t position = 0;
    for (ssize_t count = 0; (count = pread(store, chunk, sizeof chunk, position)) > 0; position += count)
        consume(chunk, static_cast<std::size_t>(count));
    if (position > 0 && ftruncate(store, 0) == 0)
        lseek(store, 0, SEEK_SET);
}

} // namespace

void capture_stray_output()
{
    for (standard_stream& stream : streams) {
        if (!leads_to_the_terminal(stream.descriptor))
            continue;
        if (store < 0)
            store = memfd_create("stray output", MFD_CLOEXEC);
        if (store < 0)
            return;
        stream.original = fcntl(stream.descriptor, F_DUPFD_CLOEXEC, 0);
        if (stream.original >= 0)
            dup2(store, stream.descriptor);
    }
}

std::string take_stray_output()
{
    std::fflush(stdout);
    std::string text;
    if (store >= 0)
        empty_store([&](const char* bytes, std::size_t count) { text.append(bytes, count); });
    return text;
}

void release_stray_output()
{
    if (store < 0)
        return;
    int terminal = -1;
    for (const standard_stream& stream : streams) {
        if (stream.original >= 0)
            terminal = dup2(stream.original, stream.descriptor);
    }
    empty_store([&](const char* bytes, std::size_t count) {
        [[maybe_unused]] const auto written = write(terminal, bytes, count);
    });
    close(store);
    store = -1;
}

} // namespace corvane
