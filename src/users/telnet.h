// The telnet side of a connection. Commands are stripped from each line before
// the game sees it, and every option is refused but one: to hide a user's input
// the driver offers to do the echoing, and then does none.
//
// The driver's own commands are text for the user like any other: the user
// object's catch_tell and a snooper see them. Each is sent as two messages, IAC
// and then the rest, so that a snooper's copy (each piece behind its "%") never
// reaches the snooper's terminal as a command.
#pragma once

#include "users/interactive.h"

#include <string>
#include <vector>

namespace corvane {

/// What the driver sends behind an IAC.
struct telnet_command {
    std::uint8_t verb;
    std::uint8_t option;
};

/// What filtering a command leaves to be done.
struct filtered_command {
    std::string rest;                    ///< what did not fit the line, already filtered, for the next command
    std::vector<telnet_command> answers; ///< to the requests in the command, in their order
};

/// Copies `command` into `line` without telnet commands and with backspaces applied, cut to fit and ended by a NUL.
/// Keeps the echo negotiation, and notes the answers that the requests in it call for. No VXC code runs.
filtered_command telnet_filter_line(interactive& user, std::span<char> line, std::string_view command);

/// Sends the commands, as add_message does any text, while the user can still be told. May run any VXC code.
void send_telnet_commands(interactive& user, std::span<const telnet_command> commands);

/// Both may run any VXC code.
void hide_input_of(interactive& user);

/// Does nothing unless the input is hidden.
void reveal_input_of(interactive& user);

} // namespace corvane
