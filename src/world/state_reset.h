// Starting the world afresh, as at program start.
//
// Every file of world/ that keeps something from one call to the next keeps it
// in one struct, whose member initialisers are that state at program start, and
// reset_world_state() gives each of them that state again. What they point to in
// the heap (objects, call_outs, actions, accounts) is forgotten, not freed; the
// heap itself is started afresh by the values' reset. The debug log is closed.
#pragma once

namespace corvane {

void reset_world_state();

} // namespace corvane
