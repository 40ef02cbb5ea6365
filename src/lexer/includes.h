// `#include`: which file a name stands for. Whatever the name and the include directories, it is one of the mudlib.
#pragma once

#include <string_view>

namespace corvane {

struct svalue;

/// Keeps the master's answer to define_include_dirs (null for no answer). Ends the program when it is unusable.
void set_include_dirs(const svalue* answer);

/// One more place to look, after the earlier ones: a path with "%s" where the name goes.
void add_include_dir_pattern(std::string_view pattern);

/// Carries out the directive. The input stands on the newline that ends it.
void include_file(std::string_view argument);

/// Forgets the directories, as at program start.
void reset_includes();

} // namespace corvane
