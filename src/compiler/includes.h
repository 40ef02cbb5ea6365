// `#include`: which file a name stands for. Whatever the name and the include directories, it is one of the mudlib.
#pragma once

#include <string_view>

namespace corvane {

struct svalue;

/// Keeps the master's answer to define_include_dirs (null for no answer). Ends the program when it is unusable.
void set_include_dirs(const svalue* answer);

/// Carries out the directive. The input stands on the newline that ends it.
void include_file(std::string_view argument);

} // namespace corvane
