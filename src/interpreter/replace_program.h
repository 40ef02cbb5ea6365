// An object that only configures the program it inherits can give up its own and become an object of that one.
//
// The exchange waits until no code runs. It renumbers the object's functions and
// variables, so closures made while it is pending are noted and adjusted, and an
// object with closures from before cannot ask for it at all.
#pragma once

#include "values/closure_record.h"

namespace corvane {

/// The efun's worker: `ob` is to become an object of the inherited program `file`. A later call overrules an earlier.
void schedule_replace_program(object& ob, std::string_view file);

/// To be told of each new closure that names a function or variable of `ob`, whose program is in memory, by its index.
/// For a lambda, `arguments` and `expression` are what it was compiled from. Takes references of its own.
void register_closure_for_replace_program(object& ob, const svalue& closure, const svalue& arguments = zero_svalue,
                                          const svalue& expression = zero_svalue);

/// Carries out what was scheduled. For the main loop, before it frees destructed objects or collects garbage:
/// what is pending is unknown to the collector. Never raises.
void apply_pending_replace_programs();

} // namespace corvane
