// Making a program's block independent of its address. In an image, the
// pointers to its own tables are distances from its start. Pointers that lead out
// of the block stay as they are: what they name does not move while it is away.
#pragma once

namespace corvane {

struct program;

/// Turns the program into its image, in place. It is of no use as a program until locate_in.
void locate_out(program& prog);

/// Turns an image into a program at the address where it lies. Leaves its id alone.
void locate_in(program& image);

} // namespace corvane
