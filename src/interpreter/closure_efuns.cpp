// Making, binding and calling closures from game code.
#include "interpreter/closure.h"
#include "interpreter/efun_arguments.h"
#include "interpreter/efun_call.h"
#include "interpreter/lambda/compiler.h"
#include "interpreter/master.h"
#include "interpreter/replace_program.h"

namespace corvane {
namespace {

/// What the compiler passes to bind_lambda when the object is left out.
constexpr int default_binding = 1;

/// Calls the closure that is the first argument on all that lies above it.
svalue* call_first_argument(svalue* sp)
{
    const svalue& closure = typed_argument(sp, 1, T_CLOSURE);
    if (this_job.current_object->destructed())
        return replace_with_int(sp, 0);
    // Whatever lies above the closure counts as an argument, including what efun_apply has spread:
    // with the closure in slot 10 and the top in slot 13, three are passed.
    call_closure(closure, static_cast<int>(value_stack_top.sp - &closure));
    return replace_with_top(sp);
}

/// Only code with a frame of its own can take more arguments than a count byte can tell.
int most_arguments_for(const svalue& closure)
{
    // efun_apply gets here before the first argument's type has been checked, so the type is
    // tested ahead of the subtype. A value that is no closure falls under the smaller limit.
    const bool has_frame = closure.type == T_CLOSURE &&
                           (closure.subtype == CLOSURE_KIND_LFUN || closure.subtype == CLOSURE_KIND_BOUND_LAMBDA ||
                            closure.subtype == CLOSURE_KIND_LAMBDA);
    return has_frame ? max_values_at_function_entry - 2 : max_counted_arguments;
}

// The closure and the array itself are not passed on, hence the 2: for a closure, two values and
// an array of three, 4 - 2 + 3 gives 5 arguments. The array leaves the stack so that its items can
// start in its slot, and `spread` keeps it alive while they are pushed.
void spread_last_argument(svalue* sp)
{
    array& items = sp->as_array();
    if (argument_count() - 2 + items.size > most_arguments_for(argument(sp, 1)))
        raise_bad_argument(argument_count());
    reserve_stack(items.size);
    const owned_value spread{take_top_value()};
    for (svalue& item : items)
        push_value(fetch_value(item));
}

array& lambda_arguments(svalue* sp)
{
    return argument(sp, 1).is_zero() ? empty_array : array_argument(sp, 1);
}

std::string_view name_argument(svalue* sp, int number)
{
    const svalue& name = argument(sp, number);
    return name.type == T_SYMBOL ? name.as_shared().view() : string_argument(sp, number);
}

} // namespace

svalue* efun_funcall(svalue* sp)
{
    // A lone value that is no closure is its own result. With further arguments,
    // call_first_argument refuses it.
    if (argument_count() == 1 && sp->type != T_CLOSURE)
        return replace_with(sp, place_value(take_value(*sp)));
    return call_first_argument(sp);
}

svalue* efun_apply(svalue* sp)
{
    if (sp->type == T_ARRAY)
        spread_last_argument(sp);
    return call_first_argument(sp);
}

svalue* efun_bind_lambda(svalue* sp)
{
    svalue& closure = typed_argument(sp, 1, T_CLOSURE);
    const svalue& target = argument(sp, 2);
    const bool is_default = target.type == T_INT && target.payload == default_binding;
    object& ob = is_default ? *this_job.current_object : object_argument(sp, 2);

    // Binding to the current object asks for no privilege. When the privilege is refused, the
    // closure comes back as it was and no error is raised. A failed binding is an error only if
    // the object was given explicitly.
    const bool is_allowed = &ob == this_job.current_object || check_privilege("bind_lambda", target) > 0;
    if (is_allowed && !bind_closure(closure, ob) && !is_default)
        raise_bad_argument(1);
    return replace_with(sp, take_value(closure));
}

svalue* efun_symbol_function(svalue* sp)
{
    const std::string_view name = name_argument(sp, 1);
    if (argument(sp, 2).is_zero())
        return replace_with(sp, make_efun_closure_from_name(name));
    object* const ob = object_or_name_argument(sp, 2);
    if (!ob)
        raise_runtime_error("Object not found.\n");
    const auto index = find_callable_function(name, *ob);
    // A function that is not found gives 0, whereas a missing object raises an error.
    return replace_with(sp, index ? make_lfun_closure(CLOSURE_KIND_LFUN, *ob, *index) : int_value(0));
}

svalue* efun_lambda(svalue* sp)
{
    array& arguments = lambda_arguments(sp);
    const owned_value expression{place_value(take_value(argument(sp, 2)))};
    owned_value closure{compile_lambda(arguments, expression.get(), this_job.current_object)};
    // The arguments and the expression are registered too, because the lambda is compiled again
    // from them after a program replacement. efun_unbound_lambda compiles for no object and
    // registers nothing.
    register_closure_for_replace_program(*this_job.current_object, closure.get(), array_value(arguments),
                                         expression.get());
    return replace_with(sp, closure.take());
}

svalue* efun_unbound_lambda(svalue* sp)
{
    array& arguments = lambda_arguments(sp);
    const owned_value expression{place_value(take_value(argument(sp, 2)))};
    return replace_with(sp, compile_lambda(arguments, expression.get(), nullptr));
}

} // namespace corvane
