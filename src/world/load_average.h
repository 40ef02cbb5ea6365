// How busy the game is: commands and compiled lines per second, each an average
// that forgets with a time constant of a quarter of an hour.
#pragma once

#include <string>

namespace corvane {

void count_command();
void count_compiled_lines(int lines);

std::string load_average_text();

/// Both averages at 0 again, as at program start.
void reset_load_averages();

} // namespace corvane
