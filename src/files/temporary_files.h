// Files that the driver writes beside another, before they take its place.
//
// Each is named ".." and "new-" and six random characters. No legal path holds
// "..", so game code can neither make nor touch such a file, and one that is found
// at start-up was left by a driver that was killed while writing it. Start-up
// removes them, wherever they are beneath the mudlib directory.
#pragma once

#include "files/open_file.h"

#include <string>

namespace corvane {

/// A new file for writing, made in the directory of `path` under a fresh name, which is stored in `name`. When that
/// fails the file is false, and errno says why.
open_file make_temporary_beside(const std::string& path, std::string& name);

/// Removes the temporary files that a killed driver left beneath the current directory, and tells the debug log.
/// Follows no link.
void remove_leftover_temporary_files();

} // namespace corvane
