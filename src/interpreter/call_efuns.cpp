// Calling into other objects, and asking who has called.
#include "compiler/simul_efuns.h"
#include "interpreter/apply.h"
#include "interpreter/command_giver.h"
#include "interpreter/efun_arguments.h"
#include "interpreter/frames.h"
#include "interpreter/master.h"
#include "interpreter/trace.h"
#include "values/messages.h"

#include <algorithm>

namespace corvane {
namespace {

/// The object that call_other or call_resolved is to call.
object& callee_argument(svalue* sp, int number)
{
    // The cost is charged before the argument is looked at, so a call that fails below has been
    // paid for as well.
    charge_eval_cost();
    if (argument(sp, number).type == T_OBJECT) [[likely]]
        return object_argument(sp, number);
    object* const callee = object_or_name_argument(sp, number);
    // A name that yields no object raises an error here, so the efuns use the returned reference
    // without a check of their own.
    if (!callee)
        raise_runtime_error("%s() failed\n", instruction_name(machine.control_sp->efun));
    return *callee;
}

/// Passes on the arguments that follow the function's name. True: they have been replaced by the result.
bool call_by_name(const char* function, object& callee, int passed)
{
    if ((tracing.active_bits & TRACE_CALL_OTHERS) != 0) [[unlikely]] {
        trace_call_other(function);
        // The callee is looked at again once the trace is written. If it is destructed by then,
        // nothing is called and the arguments stay on the stack for the efun to drop.
        if (callee.destructed())
            return false;
    }
    return apply_low(function, callee, passed);
}

/// The frames whose callers are VXC code: all but the oldest.
std::span<control_frame> called_frames()
{
    // Needs at least one active frame, which a running efun has.
    return active_frames().subspan(1);
}

/// The placeholder that loads the master is no object of the game.
object* visible_caller(object* caller)
{
    return caller && caller->name ? caller : nullptr;
}

/// The name of the objects that are loaded from the file `program_name`, as file_name gives it.
svalue blueprint_name(std::string_view program_name)
{
    // Cuts at the last dot only: "std/room.c" becomes "/std/room", or "std/room" in compat mode. A
    // name without a dot is kept whole, because substr then gets npos.
    return new_string_value(compat_mode ? "" : "/", program_name.substr(0, program_name.rfind('.')));
}

} // namespace

svalue* efun_call_other(svalue* sp)
{
    object& callee = callee_argument(sp, 1);
    const char* const function = c_string_argument(sp, 2);
    // Tested only after the callee has been found; a destructed caller gets 0 and no call is made.
    if (this_job.current_object->destructed())
        return replace_with_int(sp, 0);
    if (function[0] == ':')
        raise_runtime_error("Illegal function name in call_other: %s\n", function);
    // The object and the name are not passed on: of five arguments the function gets three. A
    // function that is not found gives 0, just as one that returns 0 does.
    return call_by_name(function, callee, argument_count() - 2) ? replace_with_top(sp) : replace_with_int(sp, 0);
}

svalue* efun_call_resolved(svalue* sp)
{
    // This lvalue lies below the arguments that are passed on, so it is still in place when the
    // call has replaced those by its result.
    svalue& result = typed_argument(sp, 1, T_LVALUE);
    object& callee = callee_argument(sp, 2);
    const char* const function = c_string_argument(sp, 3);
    const bool found = !this_job.current_object->destructed() && call_by_name(function, callee, argument_count() - 3);
    // Only a call that was made leaves a result on top. It is moved, not copied, into the lvalue;
    // otherwise the lvalue keeps its old value.
    if (found)
        move_value(result, take_top_value());
    return replace_with_truth(sp, found);
}

svalue* efun_function_exists(svalue* sp)
{
    const auto name = string_argument(sp, 1);
    const char* const defined_in = function_exists(name, object_argument(sp, 2));
    return replace_with(sp, defined_in ? blueprint_name(defined_in) : int_value(0));
}

svalue* efun_this_object(svalue* sp)
{
    // A destructed object is only logged; it is still handed on as the answer.
    if (this_job.current_object->destructed())
        write_debug_log("current_object %s destructed\n", this_job.current_object->c_name());
    return replace_with_object(sp, this_job.current_object);
}

svalue* efun_this_player(svalue* sp)
{
    return replace_with_object(sp, acting.command_giver);
}

svalue* efun_this_interactive(svalue* sp)
{
    return replace_with_object(sp, acting.active_user);
}

svalue* efun_previous_object0(svalue* sp)
{
    return replace_with_object(sp, visible_caller(machine.calling_object));
}

svalue* efun_previous_object(svalue* sp)
{
    int levels = int_argument(sp, 1);
    const auto frames = called_frames();
    // Searches from the newest frame outwards. `levels` drops only at outer frames: with 1, the
    // first outer frame lowers it to 0 and the second one matches. A negative number matches no
    // frame and gives 0.
    const auto frame = std::find_if(frames.rbegin(), frames.rend(), [&](const control_frame& candidate) {
        return levels >= 0 && is_outer(candidate) && levels-- == 0;
    });
    if (frame == frames.rend())
        return replace_with_int(sp, 0);
    // A frame that set_this_object has marked answers with the object set there, not with the one
    // it saved.
    const bool overridden = (frame->leaves_interpreter & FRAME_OVERRIDES_THIS_OBJECT) != 0;
    return replace_with_object(sp, visible_caller(overridden ? frame->this_object_override : frame->object));
}

svalue* efun_caller_stack_depth(svalue* sp)
{
    const auto frames = called_frames();
    return replace_with_int(sp, static_cast<int>(std::count_if(frames.begin(), frames.end(), is_outer)));
}

svalue* efun_extern_call(svalue* sp)
{
    return replace_with_truth(sp, is_outer(running_function_frame()));
}

svalue* efun_set_this_object(svalue* sp)
{
    object& ob = object_argument(sp, 1);
    const bool needs_no_consent =
        machine.running_object == the_master.ob || machine.running_object == simul_efuns.simul_efun_object;
    // The privilege check runs only for other objects. Without a positive answer nothing changes,
    // and the argument is merely dropped.
    if (needs_no_consent || check_privilege("set_this_object", *sp) > 0) {
        const auto frames = active_frames();
        // Takes in the oldest frame too, unlike called_frames, because the result is dereferenced
        // unchecked and so an outer frame must be found.
        control_frame& level = *std::find_if(frames.rbegin(), frames.rend(), is_outer);
        level.leaves_interpreter |= FRAME_OVERRIDES_THIS_OBJECT;
        level.this_object_override = &ob;
        // The frame keeps the override for previous_object, while this makes it hold for the code
        // that runs now.
        this_job.current_object = &ob;
    }
    return drop_arguments(sp);
}

} // namespace corvane
