// The objects that exist, and the making and freeing of their records.
//
// An object is in obj_list exactly as long as it is in the name table and not
// destructed. The list holds one reference to each.
#pragma once

#include "values/object_record.h"

namespace corvane {

/// Newest first, linked through next_all.
inline ptr32<object> obj_list;

/// Where the scan for idle objects goes on. It moves past an object that leaves the list, so it is never stale.
inline object* next_object_to_scan = nullptr;

/// The records that exist, those of destructed objects included, and their bytes.
inline std::int32_t object_count = 0;
inline std::int32_t object_bytes = 0;

/// A record with one reference, a copy of `name` and 0 in every variable; in no list yet. The caller is to give it a
/// reference to `prog`, unless this raises because memory is short.
[[nodiscard]] object& new_object_record(std::string_view name, program& prog);

/// Releases every variable of `ob`, whose program is in memory, and leaves 0 in it.
void clear_variables(object& ob);

/// Puts `ob`, whose name no other object has, first in obj_list and into the name table.
void enter_object(object& ob);

/// Takes `ob` out of both again. The list's reference passes to the caller.
void remove_object(object& ob);

/// Gives a live object another name, which no object has. Raises when memory is short, and then changes nothing.
void change_object_name(object& ob, std::string_view name);

} // namespace corvane
