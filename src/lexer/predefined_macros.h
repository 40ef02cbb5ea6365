// The names that every file knows before its first line.
#pragma once

#include <span>
#include <string_view>

namespace corvane {

/// Enters the efuns, the reserved words and the predefined macros. Once, before the master is loaded.
/// `command_line_macros` are the texts of the -D options, NAME or NAME=VALUE, the last option first.
void prepare_lexer(std::string_view master_file, std::span<const std::string_view> command_line_macros);

} // namespace corvane
