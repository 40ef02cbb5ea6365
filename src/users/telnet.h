// The telnet side of a connection. Commands are stripped from each line before
// the game sees it, and every option is refused but one: to hide a user's input
// the driver offers to do the echoing, and then does none.
//
// Commands go straight to the connection. A catch_tell that swallowed one would
// leave a password showing, and a snooper's terminal has no business obeying it.
#pragma once

#include "users/interactive.h"

namespace corvane {

/// Copies `command` into `line` without telnet commands and with backspaces applied, cut to fit and ended by a NUL.
/// Answers the requests in it. No VXC code runs.
void telnet_filter_line(interactive& user, std::span<char> line, std::string_view command);

void hide_input_of(interactive& user);

/// Does nothing unless the input is hidden.
void reveal_input_of(interactive& user);

} // namespace corvane
