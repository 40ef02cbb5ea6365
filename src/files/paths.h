// The gate that every file name from game code passes.
//
// The master is asked first, and may refuse the name or rewrite it. Whatever it
// says, the name must then be legal: relative to the mudlib directory, which is
// the current one, and unable to leave that tree or to name a device.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace corvane {

struct object;

enum class file_access { read, write };

/// No blank, no leading '/', no ".." anywhere, a name that DOS could store, and no link on the way that leads out of
/// the mudlib directory.
bool is_legal_path(std::string_view path);

/// Asks the master's valid_read or valid_write on behalf of `user`, and so may run any VXC code. `caller` is a
/// literal that names the operation. Returns the legal, non-empty path to use, or none when the master refuses.
/// Raises "Illegal path". With no `path` the master sees the number 0, and has to supply the name itself.
std::optional<std::string> validate_path_with_master(std::optional<std::string_view> path, object& user,
                                                     const char* caller, file_access access);

} // namespace corvane
