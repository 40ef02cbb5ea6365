// Copying an inherited program's functions into the table, and deciding which function a name means when two
// inherits bring it. The first defined one wins, unless it is private or the second is nomask.
#pragma once

#include "compiler/function_table.h"

namespace corvane {

/// `modifiers` has FUNC_VIRTUAL when the inherit is virtual.
void copy_inherited_functions(program& prog, int inherit_index, function_word modifiers);

/// The argument types are known only if `prog` has saved them.
function_signature signature_in_program(program& prog, int index);

} // namespace corvane
