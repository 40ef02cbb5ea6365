// Starting the users afresh, as at program start.
//
// Every file of users/ and users/ed/ that keeps something from one call to the
// next keeps it in one struct, whose member initialisers are that state at program
// start, and reset_users_state() gives each of them that state again. The records
// of the connections, their buffers and editors lie in the heap, and are forgotten
// with it rather than freed; their channels are host/'s.
#pragma once

namespace corvane {

void reset_users_state();

} // namespace corvane
