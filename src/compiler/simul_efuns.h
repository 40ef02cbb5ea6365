// Simul_efuns: the functions of one mudlib object that all VXC code may call like efuns.
//
// Compiled code names them by number, so a number keeps its meaning for as long
// as the driver runs: it stands for one name with one argument count. Reloading
// the object only adds numbers. One that the present object does not define is
// retired: the compiler no longer hands it out, and calls of it go by name.
#pragma once

#include "compiler/program.h"
#include "values/svalue.h"

namespace corvane {

struct identifier_entry;
struct object;

/// Numbers from here on do not fit the instruction's operand, and are compiled to call_other.
inline constexpr int direct_simul_efun_count = 256;

struct simul_efun_entry {
    /// The argument_count of a varargs function.
    static constexpr int any_arguments = 255;

    shared_string name; ///< one reference
    function_word flags;
    type_code return_type;
    std::uint8_t argument_count;
    bool retired;

    bool is_varargs() const { return argument_count == any_arguments; }
};

/// The simul_efuns, their object and where they came from. reset_compiler_state() gives it its first value again.
struct simul_efun_registry {
    /// By number. Loading the table anew may move it.
    std::span<simul_efun_entry> simul_efun_table;

    /// Null when there is none, or it was destructed. Holds no reference: see forget_simul_efun_object.
    object* simul_efun_object = nullptr;

    /// Where the functions are in simul_efun_object. `defined_in` is null for a retired number, and while there is no
    /// such object. The table's reference to the program keeps that from being swapped, and replace_program refuses
    /// the object.
    function_location simul_efun_cache[direct_simul_efun_count]{};

    shared_string file_name;

    /// One reference.
    program* simul_efun_program = nullptr;

    /// The master's answer if that was an array, else the number 0.
    svalue file_list = zero_svalue;

    bool is_first_load = true;
};
inline simul_efun_registry simul_efuns;

/// Asks the master which object it is and numbers its functions. Runs VXC code. Null when there are no simul_efuns.
object* load_simul_efun_table();

/// For when `ob` is destructed or given another program. Does nothing unless it is the simul_efun object.
void forget_simul_efun_object(const object& ob);

/// Without a leading slash; none until the master has named one.
shared_string simul_efun_file_name();

/// What the master named after the first file, to be tried for functions that have vanished. Loading may free it.
std::span<svalue> simul_efun_fallback_files();

/// Whether the file being compiled may reach past a simul_efun of this name with "efun::". For a nomask one the master
/// decides, and may make it a compile error.
bool may_bypass_simul_efun(const identifier_entry& name);

void simul_efun_gc_clear_refs();
void simul_efun_gc_count_refs();

} // namespace corvane
