// The functions behind the instructions, as instruction_list.def names them.
//
// Each is given the top of the value stack, where its last argument lies, and
// returns the new top; efun_arguments.h has the means. It is defined beside its
// subject, in one of the *_efuns.cpp files.
#pragma once

#include "values/svalue.h"

namespace corvane {

using instruction_worker = svalue*(svalue* sp);

// Some workers serve several rows.
// NOLINTBEGIN(readability-redundant-declaration)
#define WORKER(id, name, arguments, operands, function, ...) svalue* function(svalue* sp);
#define EFUN(id, name, ...) svalue* efun_##name(svalue* sp);
#include "compiler/instruction_list.def"
// NOLINTEND(readability-redundant-declaration)

} // namespace corvane
