// The way of text to a user. add_message and add_message_text, which are declared
// in values/messages.h, offer it to the user object's catch_tell, copy it to a
// snooper and buffer it. The buffer is written, with CR LF line ends, when it is
// full and when somebody flushes. Text that has no receiver goes to the standard
// output behind a "]".
#pragma once

#include "users/interactive.h"
#include "values/messages.h"

namespace corvane {

/// The users whose output waits, and the figures of what was sent. reset_users_state() gives it its first value again.
struct outgoing_messages {
    /// The users with output pending, the latest to have some first; see interactive::next_flush.
    interactive* flush_list = nullptr;

    // For the status report. They only grow, and may wrap.
    std::uint32_t add_message_calls = 0;
    std::uint32_t packets_sent = 0;
    std::uint32_t bytes_sent = 0;
};
inline outgoing_messages outgoing;

/// As add_message_text, but also for a command giver that is destructed or closing: the last words to a user who is
/// being removed.
void add_forced_message(std::string_view text);

/// Buffers `text` for the connection itself: no catch_tell and no snooper sees it, and no VXC code runs.
void send_to_connection(interactive& user, std::string_view text);

/// Writes what is buffered for one user, or for all. No VXC code runs.
void flush_output(interactive& user);
void flush_all_output();

} // namespace corvane
