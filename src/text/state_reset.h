// Starting the text functions afresh, as at program start.
//
// A file of text/ that keeps something from one call to the next keeps it in one
// struct, whose member initialisers are that state at program start, and
// reset_text_state() gives each of them that state again. None does so yet: the
// number words, the endings of plurals and the names of the applies that
// parse_command asks are constant, and all else lives only as long as a call.
#pragma once

namespace corvane {

void reset_text_state();

} // namespace corvane
