// The efuns over the texts that this folder builds: sprintf, printf, process_string, and parse_command, whose
// matcher is that of the mode.
#include "compat/parse_command.h"
#include "interpreter/efun_arguments.h"
#include "text/parse_command.h"
#include "text/process_string.h"
#include "text/sprintf.h"
#include "values/messages.h"

namespace corvane {

svalue* efun_sprintf(svalue* sp)
{
    format_buffer result;
    format_values(result, string_argument(sp, 1), arguments_from(sp, 2));
    return replace_with_string(sp, result.text());
}

svalue* efun_printf(svalue* sp)
{
    format_buffer result;
    format_values(result, string_argument(sp, 1), arguments_from(sp, 2));
    add_message_text(result.text());
    return drop_arguments(sp);
}

svalue* efun_process_string(svalue* sp)
{
    const svalue expanded = process_string(string_argument(sp, 1));
    return expanded.is_zero() ? sp : replace_with(sp, expanded);
}

svalue* efun_parse_command(svalue* sp)
{
    const svalue& command = argument(sp, 1);
    const svalue& scope = argument(sp, 2);
    const svalue& pattern = argument(sp, 3);
    // A destructed object arrives as 0.
    if (command.type != T_STRING || pattern.type != T_STRING || (compat_mode && scope.is_zero()))
        return replace_with_truth(sp, false);
    if (scope.type != T_ARRAY && scope.type != T_OBJECT)
        raise_runtime_error("Bad second argument to parse_command()\n");

    parse_request request{command.text(), pattern.text(), arguments_from(sp, 4)};
    if constexpr (compat_mode)
        return replace_with_truth(sp, parse_compat_command(request, scope));
    else
        return replace_with_truth(sp, parse_native_command(request, scope));
}

} // namespace corvane
