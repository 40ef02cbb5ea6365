// The efuns trace and traceprefix, which work only for a connected command giver whom the master allows to trace.
#include "interpreter/command_giver.h"
#include "interpreter/efun_arguments.h"
#include "interpreter/master.h"
#include "interpreter/trace.h"
#include "users/interactive.h"
#include "values/reserves.h"

namespace corvane {
namespace {

/// The connection of the command giver, if there is one and the master lets it trace.
interactive* user_allowed_to_trace()
{
    interactive* const user = connection_of(acting.command_giver);
    if (!user)
        return nullptr;
    charge_eval_cost();
    push_unowned_string("trace");
    const svalue* const answer = apply_master_ob("query_player_level", 1);
    if (!answer && memory.exhausted)
        raise_out_of_memory();
    return answer && answer->is_true() ? user : nullptr;
}

} // namespace

svalue* efun_trace(svalue* sp)
{
    const auto bits = static_cast<std::uint32_t>(int_argument(sp, 1));
    interactive* const user = user_allowed_to_trace();
    if (!user)
        return replace_with_int(sp, -1);
    tracing.active_bits |= bits;
    return replace_with_int(sp, static_cast<std::int32_t>(std::exchange(user->trace_flags, bits)));
}

svalue* efun_traceprefix(svalue* sp)
{
    svalue& prefix = argument(sp, 1);
    if (prefix.type != T_STRING && !prefix.is_zero())
        raise_bad_argument(1);
    interactive* const user = user_allowed_to_trace();
    if (!user)
        return replace_with_int(sp, 0);
    const auto next = prefix.is_zero() ? shared_string{} : reference_shared_string(make_string_shared(prefix));
    const shared_string former = std::exchange(user->trace_object_prefix, next);
    return replace_with(sp, former ? shared_string_value(former) : int_value(0));
}

} // namespace corvane
