// Starting the files afresh, as at program start.
//
// Every file of files/ that keeps something from one call to the next keeps it
// in one struct, whose member initialisers are that state at program start, and
// reset_files_state() gives each of them that state again. The lock goes with the
// rest, and with it the knowledge of which file is the swap file: call
// reset_memory_state() first, which removes that file.
#pragma once

namespace corvane {

void reset_files_state();

} // namespace corvane
