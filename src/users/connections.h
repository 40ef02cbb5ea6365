// The life of a connection. A new one is lent to the master, whose `connect`
// names the object that is to have it; exec may pass it on; its removal tells the
// master and leaves the object alive.
#pragma once

#include "users/interactive.h"

namespace corvane {

/// Starts the consoles and the serial lines.
void setup_ipc();
void shutdown_ipc();

/// Gives a channel that was just accepted its user object, or refuses and closes it. Raises when `logon` does.
void new_user(int channel);

/// Ends the connection of `ob` and frees its record. Only between jobs, while no VXC code runs.
/// Raises only when a destructed master cannot be loaded again, and has done its work even then.
void remove_interactive(object& ob);

/// Moves the connection of `from` to `to`, and that of `to`, if it has one, to `from`.
void exchange_connections(object& to, object& from);

/// Has the master remove every user, and destructs the user objects that it leaves.
void remove_users_at_shutdown();

} // namespace corvane
