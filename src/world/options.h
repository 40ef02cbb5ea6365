// The command line, and the settings that it changes.
//
// It is read twice. Some options must act before anything is set up; the others
// need a loaded master, and act in their order once there is one. Options that
// belong to one part of the driver set that part's own variables.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace corvane {

/// The settings that the command line changes and that belong to no other part. Each starts with its value when no
/// option is given.
struct command_line_options {
    /// A bare number. Nothing listens there; the game can ask for it.
    std::int32_t port = 7680;

    /// The texts of the -D options, the last one first.
    std::vector<std::string_view> macros;

    /// -c: name each file on the standard error stream as it is compiled.
    bool compile_trace = false;

    /// How often -e was given; for the master's epilog.
    int epilog_count = 0;

    /// -t: nothing happens by itself, and time stands still.
    bool no_heart_beats = false;

    /// -s: how many seconds an object lies unused before its program is swapped out.
    std::int32_t swap_time = 900;
};
inline command_line_options options;

/// The words after the program's name. They must last as long as the program.
using command_line = std::span<const char* const>;

/// The first pass. Afterwards the mudlib is the current directory. Ends the program on a bad option.
void read_early_options(command_line words);

/// The second pass, which calls the master. Ends the program on a bad option.
void read_late_options(command_line words);

} // namespace corvane
