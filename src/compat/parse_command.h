// The compatibility mode's matcher of parse_command. Its patterns look like the native
// ones (text/parse_command.h), but it ignores case, asks the objects through id() and
// the master nothing, and gives a directive its lvalue whether or not it then matches.
#pragma once

#include "text/parse_request.h"

namespace corvane {

/// True when the whole pattern matches the whole command. `scope` is an array of the candidates, or their container.
bool parse_compat_command(parse_request& request, const svalue& scope);

} // namespace corvane
