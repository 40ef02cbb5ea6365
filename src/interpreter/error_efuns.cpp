// The efuns that raise an error, or throw a value to the innermost catch.
#include "interpreter/efun_arguments.h"
#include "interpreter/error_context.h"

namespace corvane {

svalue* efun_throw(svalue* sp)
{
    charge_eval_cost();
    if (error_context::innermost_kind() != ERROR_CONTEXT_CATCH)
        raise_runtime_error("Throw with no catch.\n");
    errors.caught_value = place_value(take_value(argument(sp, 1)));
    throw error_jump{};
}

svalue* efun_raise_error(svalue* sp)
{
    raise_runtime_error("%s", c_string_argument(sp, 1));
}

} // namespace corvane
