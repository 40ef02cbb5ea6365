// What writing and reading a save file have in common; save_file.h shows the format.
#pragma once

#include "compiler/program.h"
#include "files/seen_table.h"
#include "values/svalue.h"

namespace corvane {

/// In a string, each of these bytes is written as a backslash and the letter at the same position.
inline constexpr std::string_view escaped_bytes = "\a\b\t\n\v\f\r\"\\";
inline constexpr std::string_view escape_letters = "abtnvfr\"\\";

/// How files without a header, which know no escapes, hold a newline. It reads as one in every file.
inline constexpr char old_newline = '\x1e';

inline bool is_saved(const variable_entry& variable)
{
    return (variable.flags & FUNC_STATIC) == 0;
}

inline bool is_container(const svalue& value)
{
    return value.type == T_ARRAY || value.type == T_MAPPING;
}

/// The arrays and mappings that the saved variables of `ob`, whose program is in memory, lead to; but not the empty
/// array. Mappings lose their destructed keys on the way.
seen_table find_saved_containers(object& ob);

} // namespace corvane
