/*
 * Writes the bytes that call an efun with a given number of arguments, or raises an error if it
 * does not take that many.
 */
#include "interpreter/efun_call.h"

#include "values/runtime_error.h"

namespace corvane {

void add_efun_call(code_fragment& code, instruction efun, int argument_count)
{
    // The collector puts it in the place of a destructed object's closures, whatever arguments those took.
    if (efun == OP_UNDEF)
        return code.add_instruction(efun);

    const instruction_entry& row = instruction_table[efun];
    if (argument_count > (row.max_args == any_count ? max_counted_arguments : row.max_args))
        raise_runtime_error("Too many arguments to %s\n", row.name);

    if (argument_count >= row.min_args) {
        code.add_instruction(efun);
        if (row.has_count_byte())
            code.add_byte(argument_count);
    } else if (argument_count == row.min_args - 1 && row.default_instruction != OP_NONE) {
        // The default instruction runs first and supplies the one missing argument: for an efun
        // that needs two and is given one, two are on the stack when it starts.
        code.add_instruction(row.default_instruction);
        code.add_instruction(efun);
    } else if (const auto shorter_form = efun_code_for_arg_count(efun, argument_count)) {
        code.add_instruction(*shorter_form);
    } else {
        raise_runtime_error("Too few arguments to %s\n", row.name);
    }
}

} // namespace corvane
