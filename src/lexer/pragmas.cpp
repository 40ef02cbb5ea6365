#include "lexer/pragmas.h"

namespace corvane {

void apply_pragma(std::string_view name)
{
    if (name == "strict_types")
        pragmas.type_check_level = TYPES_STRICT;
    else if (name == "strong_types")
        pragmas.type_check_level = TYPES_STRONG;
    else if (name == "save_types")
        pragmas.save_types_requested = true;
    else if (name == "combine_strings")
        pragmas.combine_strings_enabled = true;
    else if (name == "no_combine_strings")
        pragmas.combine_strings_enabled = false;
}

} // namespace corvane
