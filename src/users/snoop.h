// Watching another user's connection. A user has at most one snooper.
//
// There are two kinds of link. A snooper that had a connection when the link was
// made gets the copies as messages; that connection's `snooping` points at the
// victim, the link follows it through exec, and no reference is counted. Such
// links form chains but never loops. Any other snooper gets the copies through
// its catch_tell, and the victim's record holds a reference to it.
#pragma once

#include "users/interactive.h"

namespace corvane {

/// The connection that watches `victim`; null when nothing does, or an object does.
interactive* snooping_user(const interactive& victim);

/// Replaces the victim's snooper, and the snooper's victim. False, with nothing changed, when that would close a loop.
bool start_snooping(object& snooper, interactive& victim);

void stop_snooping(interactive& snooper);
void remove_snooper(interactive& victim);

/// For a victim that has a snooper. May run any VXC code.
void send_to_snooper(interactive& victim, std::string_view text);

} // namespace corvane
