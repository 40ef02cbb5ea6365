// What `#pragma` tells the code generator.
#pragma once

#include "compiler/type_codes.h"

namespace corvane {

enum type_strictness { TYPES_UNCHECKED, TYPES_STRONG, TYPES_STRICT };

/// Holds for the rest of the file in which the pragma stands; each include file starts unchecked.
inline type_strictness type_check_level = TYPES_UNCHECKED;

/// Holds for the whole compile.
inline bool save_types_requested = false;

/// Keeps its value from one compile to the next.
inline bool combine_strings_enabled = false;

/// Under strict types the result of a call_other has to be cast.
inline type_code call_other_result_type()
{
    return type_check_level == TYPES_STRICT ? TYPE_UNKNOWN : TYPE_MIXED;
}

/// An unknown name is ignored.
void apply_pragma(std::string_view name);

} // namespace corvane
