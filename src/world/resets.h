// What happens to objects as time goes by. An object is set up when it is made,
// and again about every three quarters of an hour if it was used since. One that
// lies unused is swapped out, and after a longer while asked to clean itself up.
#pragma once

#include "values/object_record.h"

namespace corvane {

enum class reset_kind { creation, periodic };

/// Has `ob` set itself up, and draws the time of its next reset.
void call_create_or_reset(object& ob, reset_kind kind);

/// Resets, cleans up and swaps whatever is due, unless that was done in the last quarter of an hour. Only between
/// jobs. An error costs no more than the object's turn.
void look_for_objects_to_swap();

/// As at program start: the next look_for_objects_to_swap() looks at once.
void reset_swap_scan();

} // namespace corvane
