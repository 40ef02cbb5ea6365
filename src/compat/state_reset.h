// Starting what only compat-driver has afresh, as at program start. Only
// compat-driver has this reset.
//
// A file of compat/ that keeps something from one call to the next keeps it in one
// struct, whose member initialisers are that state at program start, and
// reset_compat_state() gives each of them that state again. None does so yet: the
// prepositions and the name of the init file are constant, and all else lives
// only as long as a call.
#pragma once

namespace corvane {

void reset_compat_state();

} // namespace corvane
