// The objects that exist, and the making and freeing of their records.
//
// An object is in objects.list exactly as long as it is in the name table and not
// destructed. The list holds one reference to each.
#pragma once

#include "values/object_record.h"

#include <cstddef>
#include <span>

namespace corvane {

/// The list links each object to the one after it; a table of these gives the one before, so that an object leaves the
/// list without a walk from its newest end. Open addressing with linear probing, in a permanent block that is at most
/// half full. When memory is too short to enlarge it, it lacks the objects that come next, and those leave the list
/// by a walk, as they would without it.
struct list_neighbour {
    ptr32<object> ob; ///< null: a free slot
    ptr32<object> before;
};

/// The objects that exist, and what is counted of them.
struct object_table {
    /// Newest first, linked through next_all.
    ptr32<object> list;

    /// Where the scan for idle objects goes on. It moves past an object that leaves the list, so it is never stale.
    object* next_to_scan = nullptr;

    /// The records that exist, those of destructed objects included, and their bytes.
    std::int32_t count = 0;
    std::int32_t bytes = 0;

    /// The table of list_neighbour entries, and how many of its slots are taken.
    std::span<list_neighbour> neighbours;
    std::size_t neighbour_count = 0;
};
inline object_table objects;

/// A record with one reference, a copy of `name` and 0 in every variable; in no list yet. The caller is to give it a
/// reference to `prog`, unless this raises because memory is short.
[[nodiscard]] object& new_object_record(std::string_view name, program& prog);

/// Releases every variable of `ob`, whose program is in memory, and leaves 0 in it.
void clear_variables(object& ob);

/// Puts `ob`, whose name no other object has, first in objects.list and into the name table.
void enter_object(object& ob);

/// Takes `ob` out of both again. The list's reference passes to the caller.
void remove_object(object& ob);

/// Gives a live object another name, which no object has. Raises when memory is short, and then changes nothing.
void change_object_name(object& ob, std::string_view name);

} // namespace corvane
