// Where the main loop waits. Each pass accepts a connection, removes the users
// whose connections are to be closed, reads the channels of those who have no
// complete line, and looks for a line to hand out. The turn goes from the highest
// slot down, one line for each user, so that nobody can starve the others; the
// heart-beat alarm is honoured between two rounds.
#pragma once

#include <span>

namespace corvane {

/// Set when the wait has ended because of the alarm; cleared by the heart-beat cycle.
inline bool heart_beat_cycle_due = false;

/// True with a line in `line`, cut to fit and ended by a NUL, and with its user as the command giver, alive and
/// connected. False when the main loop has other work: the alarm, or what a user's coming or going has left behind.
bool next_user_command(std::span<char> line);

} // namespace corvane
