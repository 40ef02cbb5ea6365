// Starting the lexer afresh, as at program start.
//
// Every file of lexer/ that keeps something from one call to the next keeps it
// in one struct, whose member initialisers are that state at program start, and
// reset_lexer_state() gives each of them that state again. The include files
// that are open are closed; the main file is its caller's, and stays open. What
// the tables held in the heap is forgotten, not freed: the heap goes with the
// values.
//
// The table of names is empty afterwards, as before start-up filled it: without
// the reserved words, the efuns and the predefined macros. Whoever starts the
// game again calls prepare_lexer() once the shared strings are there again, and,
// once the master is loaded, set_include_dirs() with its answer.
#pragma once

namespace corvane {

void reset_lexer_state();

} // namespace corvane
