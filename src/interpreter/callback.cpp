/*
 * Sorts an efun's arguments into function, target and extras once, and then calls that function as
 * often as the efun asks. The parts point into the efun's stack arguments, so these must stay in
 * place as long as the callback is used.
 */
#include "interpreter/callback.h"

#include "interpreter/apply.h"
#include "interpreter/closure.h"
#include "interpreter/efun_arguments.h"

namespace corvane {
namespace {

constexpr int function_argument = 2;
constexpr int target_argument = 3;

object& target_of(svalue* sp)
{
    if (argument_count() < target_argument)
        return *this_job.current_object;
    object* const target = object_or_name_argument(sp, target_argument);
    if (!target)
        raise_bad_argument(target_argument);
    return *target;
}

} // namespace

callback::callback(svalue* sp, const char* destructed_message)
    : function_{&argument(sp, function_argument)}, destructed_message_{destructed_message}
{
    if (function_->type == T_CLOSURE) {
        // Beside a closure, argument 3 is already an extra one.
        extra_arguments_ = arguments_from(sp, function_argument + 1);
    } else {
        // The apply cache knows a shared name by its address.
        make_string_shared(typed_argument(sp, function_argument, T_STRING));
        target_ = &target_of(sp);
        extra_arguments_ = arguments_from(sp, target_argument + 1);
    }
    charge_eval_cost();
}

callback callback::without_extra_arguments(svalue* sp, const char* destructed_message)
{
    callback function{sp, destructed_message};
    // With a closure, the constructor has taken the object in argument 3 for an extra argument;
    // this drops it.
    function.extra_arguments_ = {};
    return function;
}

svalue callback::call(int argument_count) const
{
    if (!extra_arguments_.empty()) {
        // Extras go on top of the caller's values: one item and two extras make a call with three
        // arguments.
        push_extra_args(extra_arguments_);
        argument_count += static_cast<int>(extra_arguments_.size());
    }

    if (!target_) {
        call_closure(*function_, argument_count);
        return place_value(take_top_value());
    }
    // Tested at each call, since an earlier one may have destructed the object.
    if (target_->destructed())
        raise_runtime_error("%s", destructed_message_);
    return take_answer(apply_top_level(function_->c_str(), *target_, argument_count));
}

bool callback::accepts(int argument_count) const
{
    return owned_value{call(argument_count)}.get().is_true();
}

} // namespace corvane
