/*
 * Looks a function up by name and runs it. apply_low() searches the shadows from the top down and
 * leaves the result on the value stack; apply_function() moves that result into last_apply, or
 * drops the arguments when nothing was found. find_callable_function() and function_exists()
 * search the object's own program and do not run what they find.
 */
#include "interpreter/apply.h"

#include "interpreter/apply_cache.h"
#include "interpreter/machine.h"
#include "interpreter/trace.h"
#include "interpreter/world_services.h"
#include "values/runtime_error.h"
#include "values/scoped_value.h"

namespace corvane {
namespace {

/// A shadow that calls the object it shadows starts right below itself.
object& outermost_shadow(object& ob)
{
    object* top = &ob;
    // With A shadowed by B and B by C, a call to A starts at C, but at B when C makes it and at A
    // when B does. Otherwise a shadow that passes a call down would reach itself again.
    while (top->shadow_above && top->shadow_above != this_job.current_object)
        top = top->shadow_above;
    return *top;
}

} // namespace

program& loaded_program(object& ob)
{
    if (ob.has(O_SWAPPED)) [[unlikely]]
        unswap_object(ob);
    return *ob.program;
}

bool apply_low(const char* name, object& ob, int argument_count)
{
    ob.time_of_ref = world_clock.driver_time;
    ob.clear(O_RESET_STATE);
    for (object* candidate = &outermost_shadow(ob); candidate; candidate = candidate->shadow_target) {
        const apply_cache_entry& entry = look_up_function(name, loaded_program(*candidate));
        if (entry.function.defined_in && (!entry.is_static || candidate == this_job.current_object)) {
            // The location is copied because the called code may look up other functions and
            // overwrite the cache slot behind `entry`.
            call_function(*candidate, function_location{entry.function}, argument_count);
            return true;
        }
    }
    if (*name == ':')
        raise_runtime_error("Illegal function call\n");
    return false;
}

svalue* apply_function(const char* name, object& ob, int argument_count)
{
    if ((tracing.active_bits & TRACE_APPLIES) != 0)
        trace_apply();
    if (!apply_low(name, ob, argument_count)) {
        pop_n_values(argument_count);
        return nullptr;
    }
    // The new answer is in place before the old one is released, so last_apply never holds a
    // released value.
    release_value(std::exchange(last_apply.result, place_value(take_top_value())));
    return &last_apply.result;
}

svalue* apply_top_level(const char* name, object& ob, int argument_count)
{
    const scoped_value at_margin{tracing.call_depth, 0};
    return apply_function(name, ob, argument_count);
}

void call_function_by_index(object& ob, int index)
{
    const scoped_value at_margin{tracing.call_depth, 0};
    call_function(ob, locate_function(loaded_program(ob), index), 0);
    pop_value();
}

std::optional<int> find_callable_function(std::string_view name, object& ob)
{
    program& prog = loaded_program(ob);
    // Function names are shared strings, so a name that is not one cannot belong to a function.
    const shared_string shared = find_shared_string(name);
    const auto index = shared ? find_function_by_name(shared, prog) : std::nullopt;
    if (index && (prog.functions()[*index] & FUNC_STATIC) != 0 && &ob != this_job.current_object)
        return std::nullopt;
    return index;
}

const char* function_exists(std::string_view name, object& ob)
{
    const auto index = find_callable_function(name, ob);
    if (!index)
        return nullptr;
    // The lookup above has already swapped the program in.
    const function_location function = locate_function(*ob.program, *index);
    return function.header.is_undefined() ? nullptr : function.defined_in->c_name();
}

} // namespace corvane
