// The command parser. A line goes first to the driver's own commands, then through
// the user's modify_command or the abbreviations of the directions, and then to
// the command giver's actions, newest first, until one of them takes it.
//
// An action may give further commands, and add or remove any action. All that a
// parse holds meanwhile is held by its scope, so an error needs no tidying up.
#pragma once

#include "values/shared_strings.h"

#include <string_view>

namespace corvane {

/// The longest line that command() accepts and that modify_command can make.
inline constexpr std::size_t max_command_length = 999;

/// What the command parser keeps from one command to the next.
struct command_parser {
    /// The verb of the action that is running, or none. The parser holds the reference.
    shared_string verb;

    /// set_is_wizard() has been used, so the driver's own commands are for wizards only.
    bool wizard_flag_in_use = false;
};
inline command_parser parser;

/// Carries out a copy of `line` for the command giver, who must be set. False when nothing took it.
bool run_user_command(std::string_view line);

} // namespace corvane
