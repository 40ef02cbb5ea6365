// Shadows: objects that intercept the calls into another.
#include "interpreter/efun_arguments.h"
#include "interpreter/master.h"
#include "users/interactive.h"
#include "values/reserves.h"

namespace corvane {
namespace {

// Takes each visible function of `shadow`, last to first, and looks its name up in `victim`. The
// flag is read from the victim's own table, so a function that is nomask only in the shadow is no
// obstacle.
void check_nomask_functions(program& shadow, program& victim)
{
    const auto functions = shadow.visible_functions();
    for (auto position = std::ssize(functions) - 1; position >= 0; --position) {
        const shared_string name = locate_function(shadow, functions[position]).header.name();
        const auto shadowed = find_function_by_name(name, victim);
        if (shadowed && (victim.functions()[*shadowed] & FUNC_NOMASK) != 0)
            raise_runtime_error("Illegal to shadow 'nomask' function \"%s\".\n", name.c_str());
    }
}

void check_shadowing(object& shadow, object& victim)
{
    if (shadow.shadow_target)
        raise_runtime_error("shadow: Already shadowing.\n");
    // Together with the test above, this means that the shadow stands alone, outside any chain.
    // The victim may already have shadows above it but must not be one itself, so it is the bottom
    // of its chain.
    if (shadow.shadow_above)
        raise_runtime_error("shadow: Can't shadow when shadowed.\n");
    if (shadow.container)
        raise_runtime_error("The shadow must not reside inside another object.\n");
    if (victim.shadow_target)
        raise_runtime_error("Can't shadow a shadow.\n");
    if (&victim == &shadow)
        raise_runtime_error("Can't shadow self.\n");
    check_nomask_functions(loaded_program(shadow), loaded_program(victim));
}

/// Whether the current object may shadow `victim`.
bool shadow_check(object& victim)
{
    object& shadow = *this_job.current_object;
    if (shadow.destructed())
        return false;
    check_shadowing(shadow, victim);

    push_object_ref(victim);
    const svalue* const answer = apply_master_ob("query_allow_shadow", 1);
    // A missing answer may only mean that memory ran out, which is to be raised and not taken for
    // a refusal.
    if (!answer && memory.exhausted)
        raise_out_of_memory();
    // The master's code can destruct either object, so both are tested again before they are
    // linked.
    if (!answer || answer->is_zero() || victim.destructed() || shadow.destructed())
        return false;
    // The master may have linked either of them meanwhile, and a chain must never become a ring.
    check_shadowing(shadow, victim);
    return true;
}

/// Returns the object that `shadow` has come to lie on.
object& put_on_top(object& shadow, object& victim)
{
    // If B already shadows A and C asks to shadow A, the walk ends at B: C is linked above B, and
    // B is returned, not A.
    object* topmost = &victim;
    while (topmost->shadow_above)
        topmost = topmost->shadow_above;
    shadow.shadow_target = topmost;
    topmost->shadow_above = &shadow;
    return *topmost;
}

} // namespace

svalue* efun_shadow(svalue* sp)
{
    object& victim = object_argument(sp, 1);
    // With 0 as second argument the call is only a question: it looks one link up from the victim,
    // and neither asks the master nor changes the chain.
    if (int_argument(sp, 2) == 0)
        return replace_with_object(sp, victim.shadow_above);

    charge_eval_cost();
    if (!shadow_check(victim))
        return replace_with_int(sp, 0);
    if (victim.interactive)
        victim.interactive->catch_tell_enabled = true;
    return replace_with_object(sp, &put_on_top(*this_job.current_object, victim));
}

svalue* efun_unshadow(svalue* sp)
{
    if (this_job.current_object->shadow_target)
        leave_shadow_chain(*this_job.current_object);
    return drop_arguments(sp);
}

} // namespace corvane
