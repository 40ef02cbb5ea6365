// Starting the interpreter afresh, as at program start.
//
// Every file of interpreter/ that keeps something from one call to the next keeps
// it in one struct, whose member initialisers are that state at program start, and
// reset_interpreter_state() gives each of them that state again. What they held in
// the heap is forgotten, not released, so the values' reset, which starts the heap
// afresh, comes after this one.
#pragma once

namespace corvane {

void reset_interpreter_state();

} // namespace corvane
