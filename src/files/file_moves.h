// Renaming files and directories, also from one file system to another.
#pragma once

#include <string>

namespace corvane {

/// Moves `source` to `destination`, or into it when that is a directory. Both paths have been validated.
/// False when a directory cannot be moved; every other failure raises, and loses neither file.
bool move_file(std::string source, std::string destination);

} // namespace corvane
