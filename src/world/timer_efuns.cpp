// The efuns of the game's time: the clock, heart beats and call_outs.
#include "interpreter/efun_arguments.h"
#include "interpreter/master.h"
#include "values/closure_record.h"
#include "world/call_outs.h"
#include "world/driver_clock.h"
#include "world/heart_beat.h"

namespace corvane {
namespace {

/// What the efuns answer for a call_out that is not pending.
constexpr std::int32_t no_call_out = -1;

/// A name, or a closure of some object's own code.
bool can_be_called_out(const svalue& function)
{
    if (function.type != T_CLOSURE)
        return function.type == T_STRING;
    return has_closure_record(function) && function.subtype != CLOSURE_KIND_UNBOUND_LAMBDA;
}

} // namespace

svalue* efun_time(svalue* sp)
{
    return replace_with_int(sp, world_clock.driver_time);
}

svalue* efun_set_heart_beat(svalue* sp)
{
    return replace_with_truth(sp, set_heart_beat(*this_job.current_object, int_argument(sp, 1) != 0));
}

svalue* efun_heart_beat_info(svalue* sp)
{
    return replace_with_array(sp, heart_beat_info());
}

svalue* efun_call_out(svalue* sp)
{
    svalue& function = argument(sp, 1);
    if (!can_be_called_out(function))
        raise_bad_argument(1);
    const std::int32_t delay = int_argument(sp, 2);
    if (!this_job.current_object->destructed())
        schedule_call_out(*this_job.current_object, function, delay, arguments_from(sp, 3));
    return drop_arguments(sp);
}

svalue* efun_find_call_out(svalue* sp)
{
    return replace_with_int(sp, find_call_out(*this_job.current_object, string_argument(sp, 1)).value_or(no_call_out));
}

svalue* efun_remove_call_out(svalue* sp)
{
    return replace_with_int(sp,
                            remove_call_out(*this_job.current_object, string_argument(sp, 1)).value_or(no_call_out));
}

svalue* efun_call_out_info(svalue* sp)
{
    return replace_with_array(sp, check_privilege("call_out_info", zero_svalue) > 0 ? call_out_info() : empty_array);
}

} // namespace corvane
