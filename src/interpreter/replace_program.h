// An object that only configures the program it inherits can give up its own and become an object of that one.
//
// The exchange waits until no code runs. It renumbers the object's functions and
// variables, so closures made while it is pending are noted and adjusted, and an
// object with closures from before cannot ask for it at all.
#pragma once

#include "compiler/program.h"
#include "values/closure_record.h"
#include "values/object_record.h"

#include <vector>

namespace corvane {

/// Holds one reference to each of its values.
struct closure_adjustment {
    svalue closure;
    svalue arguments; ///< these two are what a lambda was compiled from
    svalue expression;
};

struct replace_program_record {
    object* ob; ///< one reference

    /// The inherited program and its offsets. The object's present program, or its swapped image, keeps it alive.
    function_location successor;

    std::vector<closure_adjustment> adjustments;
};

/// The exchanges that wait for the end of the job. reset_interpreter_state() gives it its first value again.
struct replace_program_queue {
    /// At most one for each object, oldest first. Empty whenever garbage is collected.
    std::vector<replace_program_record> pending;
};
inline replace_program_queue replace_programs;

/// The efun's worker: `ob` is to become an object of the inherited program `file`. A later call overrules an earlier.
void schedule_replace_program(object& ob, std::string_view file);

/// To be told of each new closure that names a function or variable of `ob`, whose program is in memory, by its index.
/// For a lambda, `arguments` and `expression` are what it was compiled from. Takes references of its own.
void register_closure_for_replace_program(object& ob, const svalue& closure, const svalue& arguments = zero_svalue,
                                          const svalue& expression = zero_svalue);

/// Makes the record's closures fit the object's new program. `former_variables` has the old index of each variable
/// that is left. Only between jobs; never raises.
void adjust_closures_after_replace_program(const replace_program_record& record, std::span<const int> former_variables);

/// Drops the references that a record holds, once it is off the list.
void release_replace_program_record(const replace_program_record& record);

/// Carries out what was scheduled. Only between jobs; never raises. Defined by world/.
void apply_pending_replace_programs();

} // namespace corvane
