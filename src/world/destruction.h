// Destruction has two phases. The first takes an object out of the world at once:
// out of every list and table, its environment and its shadow chain. It keeps its
// variables, actions and connection, because code that is still running may use
// them. The second phase comes between two jobs and drops those too; the record
// itself goes with its last reference.
#pragma once

#include "interpreter/error_context.h"
#include "values/object_record.h"

namespace corvane {

/// The objects between the two phases.
struct destruction_queue {
    /// Linked through next_all. Holds the reference that the object list held.
    ptr32<object> list;
};
inline destruction_queue destructed_objects;

/// The first phase, if the master's prepare_destruct agrees. May raise, and runs VXC code.
void destruct_object(object& ob);

/// The first phase without asking. Whatever is inside `ob` is left without an environment. The only VXC code that it
/// may run is the exit function of an editor that `ob` has open.
void destruct_without_master(object& ob);

/// Runs a step in the making of `ob`. An error in it leaves no half-made object behind.
template <typename Step>
void destruct_on_error(object& ob, const Step& step)
{
    try {
        step();
    } catch (const error_jump&) {
        destruct_without_master(ob);
        throw;
    }
}

/// Closes the connection of one destructed object; false when none has any. Only between jobs. Runs VXC code.
bool disconnect_a_destructed_user();

/// The second phase for every object that waits for it, none of which may be connected. Runs no VXC code.
void complete_destructions();

/// Brings back a destructed object, whose name no other has taken. True when it still has the values of its variables.
bool revive_object(object& ob);

} // namespace corvane
