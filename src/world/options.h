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

/// A bare number. Nothing listens there; the game can ask for it.
inline std::int32_t mud_port = 7680;

/// The texts of the -D options, the last one first.
inline std::vector<std::string_view> command_line_macros;

/// -c: name each file on the standard error stream as it is compiled.
inline bool compile_trace_enabled = false;

/// How often -e was given; for the master's epilog.
inline int epilog_option_count = 0;

/// -t: nothing happens by itself, and time stands still.
inline bool heart_beats_disabled = false;

/// -s: how long an object lies unused before its program is swapped out.
inline std::int32_t swap_idle_seconds = 900;

/// The words after the program's name. They must last as long as the program.
using command_line = std::span<const char* const>;

/// The first pass. Afterwards the mudlib is the current directory. Ends the program on a bad option.
void read_early_options(command_line words);

/// The second pass, which calls the master. Ends the program on a bad option.
void read_late_options(command_line words);

} // namespace corvane
