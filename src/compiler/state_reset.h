// Starting the compiler afresh, as at program start.
//
// Every file of compiler/ that keeps something from one call to the next keeps it
// in one struct, whose member initialisers are that state at program start, and
// reset_compiler_state() gives each of them that state again. What the tables
// held in the heap is forgotten, not released: the heap goes with the values.
//
// The simul_efuns go with the rest. Whoever starts the game again loads them
// again with load_simul_efun_table(), once the master is there; the lexer's
// names, which the simul_efuns are entered among, come back with prepare_lexer().
#pragma once

namespace corvane {

void reset_compiler_state();

} // namespace corvane
