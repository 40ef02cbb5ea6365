// The efuns of living names: taking one, and finding a living object or a player by it.
#include "interpreter/efun_arguments.h"
#include "world/living_names.h"

namespace corvane {

svalue* efun_set_living_name(svalue* sp)
{
    const auto name = string_argument(sp, 1);
    if (!this_job.current_object->destructed())
        set_living_name(*this_job.current_object, name);
    return drop_arguments(sp);
}

svalue* efun_find_living(svalue* sp)
{
    const auto name = string_argument(sp, 1);
    return replace_with_object(sp, lookup_living(name, living_kind::any));
}

svalue* efun_find_player(svalue* sp)
{
    const auto name = string_argument(sp, 1);
    return replace_with_object(sp, lookup_living(name, living_kind::player));
}

} // namespace corvane
