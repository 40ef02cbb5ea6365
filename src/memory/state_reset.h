// Starting the memory afresh, as at program start.
//
// Every file of memory/ that keeps something from one call to the next keeps it
// in one struct, whose member initialisers are that state at program start, and
// reset_memory_state() gives each of them that state again. What the collector's
// lists hold is forgotten, not released. The swap file is closed and removed, as
// at shutdown, and the objects whose programs lay in it must be forgotten too.
// Whether the file under its name is still the one that this process made is
// known by the lock of files/, so this reset comes before reset_files_state().
#pragma once

namespace corvane {

void reset_memory_state();

} // namespace corvane
