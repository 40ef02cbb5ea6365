/*
 * Diverts standard output and error into a file in memory while they lead to the same terminal as
 * standard input. The collected text can be taken as a string at any time; releasing the capture
 * points the streams back and prints what is left. A reset releases first, because that needs the
 * saved descriptors, and then closes them.
 */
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

/// The two streams, and the file in memory that holds what they print. reset_stray_output() gives it its first value.
struct stray_output_capture {
    std::array<standard_stream, 2> streams{{{STDOUT_FILENO}, {STDERR_FILENO}}};
    int store = -1;
};
stray_output_capture capture;

bool leads_to_the_terminal(int descriptor)
{
    struct stat stream {};
    struct stat terminal {};
    // Compares device numbers, so a stream redirected to a file or to another terminal is not
    // captured.
    return isatty(descriptor) && fstat(descriptor, &stream) == 0 && fstat(STDIN_FILENO, &terminal) == 0 &&
           stream.st_rdev == terminal.st_rdev;
}

template <typename Consumer>
void empty_store(Consumer consume)
{
    char chunk[4096];
    off_t position = 0;
    // pread keeps its own position, because the file offset is shared with the captured streams,
    // which write there.
    for (ssize_t count = 0; (count = pread(capture.store, chunk, sizeof chunk, position)) > 0; position += count)
        consume(chunk, static_cast<std::size_t>(count));
    if (position > 0 && ftruncate(capture.store, 0) == 0)
        lseek(capture.store, 0, SEEK_SET);
}

} // namespace

void capture_stray_output()
{
    for (standard_stream& stream : capture.streams) {
        if (!leads_to_the_terminal(stream.descriptor))
            continue;
        if (capture.store < 0)
            capture.store = memfd_create("stray output", MFD_CLOEXEC);
        // Without a store, the streams go on leading where they did.
        if (capture.store < 0)
            return;
        stream.original = fcntl(stream.descriptor, F_DUPFD_CLOEXEC, 0);
        if (stream.original >= 0)
            dup2(capture.store, stream.descriptor);
    }
}

std::string take_stray_output()
{
    // Text still in the C library's buffer has not reached the store yet.
    std::fflush(stdout);
    std::string text;
    if (capture.store >= 0)
        empty_store([&](const char* bytes, std::size_t count) { text.append(bytes, count); });
    return text;
}

void release_stray_output()
{
    if (capture.store < 0)
        return;
    int terminal = -1;
    // The streams are restored before the store is emptied, which also yields the descriptor to
    // print the rest to.
    for (const standard_stream& stream : capture.streams) {
        if (stream.original >= 0)
            terminal = dup2(stream.original, stream.descriptor);
    }
    empty_store([&](const char* bytes, std::size_t count) {
        [[maybe_unused]] const auto written = write(terminal, bytes, count);
    });
    close(capture.store);
    capture.store = -1;
}

void reset_stray_output()
{
    release_stray_output();
    for (const standard_stream& stream : capture.streams) {
        if (stream.original >= 0)
            close(stream.original);
    }
    capture = {};
}

} // namespace corvane
