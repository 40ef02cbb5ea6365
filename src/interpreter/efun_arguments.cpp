/*
 * Raises argument errors that name the running instruction, and turns an argument into an object,
 * loading it when a string names it.
 */
#include "interpreter/efun_arguments.h"

#include "interpreter/world_services.h"

namespace corvane {

void raise_bad_argument(int number)
{
    raise_runtime_error("Bad argument %d to %s()\n", number, instruction_name(machine.control_sp->efun));
}

object* object_or_name_argument(svalue* sp, int number)
{
    const svalue& value = argument(sp, number);
    return value.type == T_STRING ? find_or_load_object(value.text()) : &object_argument(sp, number);
}

} // namespace corvane
