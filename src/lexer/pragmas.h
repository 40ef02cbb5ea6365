// What `#pragma` tells the code generator.
#pragma once

#include "compiler/type_codes.h"

namespace corvane {

enum type_strictness { TYPES_UNCHECKED, TYPES_STRONG, TYPES_STRICT };

/// What the pragmas asked for. reset_lexer_state() gives it its first value again.
struct pragma_settings {
    /// Holds for the rest of the file in which the pragma stands; each include file starts unchecked.
    type_strictness type_check_level = TYPES_UNCHECKED;

    /// Holds for the whole compile.
    bool save_types_requested = false;

    /// Keeps its value from one compile to the next.
    bool combine_strings_enabled = false;
};
inline pragma_settings pragmas;

/// Under strict types the result of a call_other has to be cast.
inline type_code call_other_result_type()
{
    return pragmas.type_check_level == TYPES_STRICT ? TYPE_UNKNOWN : TYPE_MIXED;
}

/// An unknown name is ignored.
void apply_pragma(std::string_view name);

} // namespace corvane
