// Where the main loop waits. Each pass accepts a connection, removes the users
// whose connections are to be closed, reads the channels of those who have no
// complete line, and looks for a line to hand out. The turn goes from the highest
// slot down, one line for each user, so that nobody can starve the others; the
// heart-beat alarm is honoured between two rounds.
#pragma once

#include "users/interactive.h"

#include <span>

namespace corvane {

/// Whose turn it is, and whether the alarm has ended the wait. reset_users_state() gives it its first value again.
struct input_turns {
    /// Set when the wait has ended because of the alarm; cleared by the heart-beat cycle.
    bool heart_beat_cycle_due = false;

    /// Whose turn it is, from the highest slot down; -1 when the round is over.
    int next_slot = max_users - 1;
    int ed_burst = 0;
};
inline input_turns input_loop;

/// True with a line in `line`, cut to fit and ended by a NUL, and with its user as the command giver, alive and
/// connected. False when the main loop has other work: the alarm, or what a user's coming or going has left behind.
bool next_user_command(std::span<char> line);

} // namespace corvane
