// Objects inside objects. An object has at most one container, and is in that
// container's inventory exactly once, newest first. Its total_light is its own
// light plus that of everything inside it.
//
// Actions follow containment: an object keeps an action only while the object
// that defined it is around it, inside it or beside it. Every way out of a
// container goes through leave_container, which is what keeps that true.
#pragma once

#include "values/object_record.h"

namespace corvane {

/// Adds `delta` to the light of `ob`, if any, and of every container around it.
void propagate_light(object* ob, int delta);

/// Takes `ob`, with its light, out of its container, if it has one. It loses the actions that it got there, and those
/// who stay lose the actions that it gave them. Runs no VXC code.
void leave_container(object& ob);

/// Moves `item` into `destination`, and lets those who meet there offer each other actions through init().
void move_object(object& item, object& destination);

/// Makes the current object living and the command giver, or neither.
void set_commands_enabled(bool enabled);

} // namespace corvane
