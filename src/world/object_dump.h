// The file "OBJ_DUMP", in which an operator looks for the objects that take the memory.
#pragma once

namespace corvane {

/// Writes the file in the current directory, with one line for each object. Tells the command giver when it begins
/// and when it is done; nothing when the file cannot be made.
void write_object_dump();

} // namespace corvane
