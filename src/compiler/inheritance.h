// The inherit statement, and the lookup behind `::`.
//
// Inheriting copies another program's lists of functions and variables into the
// program being compiled; the code stays where it is. Each inherited program is
// referenced from the moment its statement is read, because reporting an error
// runs the master, which may destruct or swap the object that it came from.
#pragma once

#include "compiler/declarations.h"
#include "compiler/function_table.h"

namespace corvane {

struct inherit_modifiers {
    function_word of_functions;
    function_word of_variables;

    /// Reported only if `inherit` follows: any other run of words is a plain syntax error.
    bool has_unknown_qualifier;
};

inherit_modifiers add_inherit_modifiers(inherit_modifiers so_far, function_word for_both);

/// `group` is modifiers followed by the word "functions" or "variables".
inherit_modifiers add_qualified_modifiers(inherit_modifiers so_far, const declaration& group);

/// When the file is not loaded, this stops the compile, and take_inherit_file_wanted names the file.
void inherit_file(shared_string file_name, inherit_modifiers modifiers);

/// With a reference for the caller, or none.
[[nodiscard]] shared_string take_inherit_file_wanted();

bool inherits_approved_object();

struct inherited_function {
    int inherit_index;
    int function_index; ///< in the inherited program
    function_signature signature;
};

/// Among the inherited programs whose name ends in `qualifier`; among all of them when it is empty.
std::optional<inherited_function> find_inherited_function(std::string_view qualifier, shared_string name);

/// As a program holds it. The references stay here until forget_inherits.
std::vector<inherit_entry> make_inherit_table();

void forget_inherits();

/// Forgets the inherits, as at program start, without releasing what they hold.
void reset_inheritance();

} // namespace corvane
