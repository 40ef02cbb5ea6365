// Starting the values afresh, as at program start.
//
// Every file of values/ that keeps something from one call to the next keeps it
// in one struct, whose member initialisers are that state at program start, and
// reset_values_state() gives each of them that state again. The heap goes with the
// rest: it is forgotten, not freed, so whatever points into it, on the floors
// above, must be reset first.
#pragma once

namespace corvane {

void reset_values_state();

} // namespace corvane
