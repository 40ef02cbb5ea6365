// The preload of compatibility mode: "room/init_file" names one object on each line.
#pragma once

namespace corvane {

/// Loads them all, and tells on the standard output how long each took. The option -e turns it off.
void preload_from_init_file();

} // namespace corvane
