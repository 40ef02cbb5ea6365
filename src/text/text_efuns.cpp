#include "interpreter/efun_arguments.h"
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

} // namespace corvane
