// Whose a new object is. The master's creator_file decides, from the object's name.
//
// In native mode an object has a user id and an effective one, without which it
// may make no objects. In compatibility mode both name its creator, or nobody.
#pragma once

#include "values/object_record.h"

namespace corvane {

/// The user ids that the master names at start-up.
struct special_user_ids {
    /// The user id that the master's get_bb_uid names: its objects run with the rights of whoever makes them.
    const wizlist_entry* backbone = nullptr;
};
inline special_user_ids user_ids;

/// Gives `ob`, which the current object has just made, its ids. When the master refuses, the object is destructed and
/// an error raised. The master may also have destructed it and answered all the same.
void assign_uids_from_creator_file(object& ob);

} // namespace corvane
