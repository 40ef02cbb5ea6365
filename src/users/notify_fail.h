// What a user is told when no action takes a command. The text lasts until the next command.
//
// All but the last function concern the command giver, and do nothing when it has no connection.
#pragma once

#include "values/shared_strings.h"

namespace corvane {

void set_notify_fail(std::string_view text);

/// Sends the text, expanded by process_string, or else "What ?".
void print_notify_fail();

void clear_notify_fail();
void clear_all_notify_fail();

} // namespace corvane
