// The efuns ed and query_editing.
#include "interpreter/efun_arguments.h"
#include "users/ed/ed.h"
#include "users/interactive.h"
#include "world/living_names.h"

namespace corvane {

svalue* efun_ed(svalue* sp)
{
    if (this_job.current_object->destructed())
        raise_runtime_error("Calling ed from destructed object.\n");
    charge_eval_cost();
    if (argument_count() == 0) {
        ed_start(std::nullopt, std::nullopt);
        return replace_with_int(sp, 1);
    }

    const auto file_name = string_argument(sp, 1);
    // An integer as second argument stands for no exit function, so it is not read as a string.
    const bool has_exit_function = argument_count() == 2 && argument(sp, 2).type != T_INT;
    ed_start(file_name, has_exit_function ? std::optional{string_argument(sp, 2)} : std::nullopt);
    // With arguments, the result is the first of them, the file name; without, it was 1 above.
    return replace_with(sp, take_value(argument(sp, 1)));
}

svalue* efun_query_editing(svalue* sp)
{
    // A string is looked up as the name of a living player; any other argument must be the object
    // itself.
    const object* const ob = argument(sp, 1).type == T_STRING
                                 ? lookup_living(string_argument(sp, 1), living_kind::player)
                                 : &object_argument(sp, 1);
    const interactive* const user = connection_of(ob);
    if (!user || !user->ed_buffer)
        return replace_with_int(sp, 0);
    // A user who is editing gives the exit object, or 1 when there is none or it has been
    // destructed since. So 0 alone means that nobody is editing.
    object* const exit_object = if_alive(ed_exit_object(*user->ed_buffer));
    return exit_object ? replace_with_object(sp, exit_object) : replace_with_int(sp, 1);
}

} // namespace corvane
