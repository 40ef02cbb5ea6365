// Making objects: loading a blueprint from its source file, cloning one, and naming them.
//
// A name is that of the source file without leading slashes and without ".c";
// callers may give either. Loading and cloning run VXC code, in the master and in
// the new object, which may do anything to anyone. No function here adds a
// reference for its caller, and none returns a destructed object.
#pragma once

#include "interpreter/world_services.h"
#include "values/object_record.h"

namespace corvane {

/// The objects that the loader keeps of its own.
struct loader_objects {
    /// The current object while the master is loaded and nothing else runs. It has no name, and needs no user id.
    object master_placeholder;
};
inline loader_objects loading;

/// The object of that name with its program in memory, or null. Never loads, and runs no VXC code.
object* find_object(std::string_view name);

/// A new clone of the blueprint of that name, which is loaded if need be. Null when either was destructed in the
/// making.
object* clone_object(std::string_view name);

/// Numbers the clones from 0 again, as at program start.
void reset_clone_numbering();

/// Gives `ob` another name, if the master allows the current object to.
void rename_object(object& ob, std::string_view new_name);

} // namespace corvane
