// What an installation may want to change before it builds.
#pragma once

#include "config/mode.h"

namespace corvane {

inline constexpr const char* default_mudlib = "/orvex/mudlib";
inline constexpr const char* default_master_file = compat_mode ? "obj/master" : "secure/master";

/// What the efun query_host_name answers; at most 19 characters.
inline constexpr const char* host_name = "orvex";

inline constexpr const char* driver_version = "03.02";
inline constexpr const char* patch_level = "@304";
inline constexpr const char* port_version = "v0.5";
inline constexpr const char* release_date = "Thu Sep 8 23:20:02 MET DST 1994";
inline constexpr const char* compile_date = "Sep 25 1994";

} // namespace corvane
