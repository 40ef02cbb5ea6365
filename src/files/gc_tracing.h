// The collector's two walks over everything that a root leads to. What the
// hooks of other files need of them is in values/gc_services.h; here is the rest.
//
// Values may nest to any depth, so neither walk recurses: a record that is met
// for the first time goes on a list, and its contents are looked at later.
#pragma once

#include "values/gc_services.h"

namespace corvane {

/// Clears the counts of all that an object of obj_list holds. Its own count becomes 1, for that list.
void gc_clear_live_object(object& ob);

/// Marks an object of obj_list, and counts all that it holds.
void gc_count_live_object(object& ob);

/// Ends the count phase. Destructed objects, and closures bound to them, were taken from their holders but counted
/// once all the same, so that releasing them now frees them in the ordinary way.
void gc_release_dead_values();

bool gc_is_marked(const void* payload);

} // namespace corvane
