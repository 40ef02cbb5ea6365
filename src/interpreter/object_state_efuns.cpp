// What an object is called, whose it is, and what state it is in.
#include "interpreter/efun_arguments.h"
#include "interpreter/master.h"
#include "interpreter/replace_program.h"
#include "users/input_to.h"
#include "users/interactive.h"
#include "values/reserves.h"
#include "world/commands.h"
#include "world/living_names.h"
#include "world/wizlist.h"

namespace corvane {
namespace {

svalue* replace_with_user_name(svalue* sp, const wizlist_entry* user)
{
    return replace_with_shared_string(sp, user ? user->name : shared_string{});
}

// Only the integer 1 is consent; another number, or a master without valid_seteuid, refuses. A
// null answer with memory exhausted is raised as an error, so that it does not pass for a refusal.
bool may_take_euid(const svalue& name)
{
    charge_eval_cost();
    push_object_ref(*this_job.current_object);
    push_value_copy(name);
    const svalue* const answer = apply_master_ob("valid_seteuid", 2);
    if (!answer && memory.exhausted)
        raise_out_of_memory();
    return answer && values_equal(*answer, int_value(1));
}

} // namespace

svalue* efun_file_name(svalue* sp)
{
    // Outside compat mode the name is given with a leading slash, which the object's stored name
    // is put behind.
    return replace_with(sp, new_string_value(compat_mode ? "" : "/", object_argument(sp, 1).c_name()));
}

svalue* efun_program_time(svalue* sp)
{
    return replace_with_int(sp, loaded_program(object_argument(sp, 1)).compiled_at);
}

svalue* efun_replace_program(svalue* sp)
{
    const auto file = string_argument(sp, 1);
    if (!this_job.current_object)
        raise_runtime_error("replace_program called with no current object\n");
    // Only schedules the change: the current object goes on running its present program after this
    // efun returns.
    schedule_replace_program(*this_job.current_object, file);
    return drop_arguments(sp);
}

svalue* efun_living(svalue* sp)
{
    return replace_with_truth(sp, object_argument(sp, 1).has(O_ENABLE_COMMANDS));
}

svalue* efun_interactive(svalue* sp)
{
    // A user whose connection has been asked to close no longer counts as interactive, even though
    // the record is still there.
    const interactive* const user = object_argument(sp, 1).interactive;
    return replace_with_truth(sp, user && !user->close_requested);
}

svalue* efun_query_once_interactive(svalue* sp)
{
    return replace_with_truth(sp, object_argument(sp, 1).has(O_ONCE_INTERACTIVE));
}

svalue* efun_query_input_pending(svalue* sp)
{
    // A string is looked up as the living name of a player; anything else has to be an object.
    const object* const ob =
        sp->type == T_STRING ? lookup_living(sp->text(), living_kind::player) : &object_argument(sp, 1);
    const interactive* const user = connection_of(ob);
    const input_to_record* const pending = user ? user->pending_input_to.get() : nullptr;
    // Three results are possible: false when no input is awaited, true when it is awaited without
    // an object to name, and otherwise that object.
    if (!pending || !pending->object)
        return replace_with_truth(sp, pending != nullptr);
    return replace_with_object(sp, pending->object);
}

svalue* efun_set_is_wizard(svalue* sp)
{
    enum { only_ask = -1, demote = 0, promote = 1 };
    object& ob = object_argument(sp, 1);
    const int how = int_argument(sp, 2);
    if (how != only_ask && how != demote && how != promote)
        raise_bad_argument(2);

    // Read before the flag changes, because the efun returns the former state. With -1 that is all
    // it does.
    const bool was_wizard = ob.has(O_IS_WIZARD);
    if (how == promote)
        ob.set(O_IS_WIZARD);
    if (how == demote)
        ob.clear(O_IS_WIZARD);
    // Set by a demotion as well as a promotion, and not taken back here; only the asking form
    // leaves it alone.
    parser.wizard_flag_in_use |= how != only_ask;
    return replace_with_truth(sp, was_wizard);
}

svalue* efun_creator(svalue* sp)
{
    return replace_with_user_name(sp, object_argument(sp, 1).uid);
}

svalue* efun_getuid(svalue* sp)
{
    return replace_with_user_name(sp, object_argument(sp, 1).uid);
}

svalue* efun_geteuid(svalue* sp)
{
    return replace_with_user_name(sp, object_argument(sp, 1).euid);
}

svalue* efun_seteuid(svalue* sp)
{
    // Giving up the euid needs no consent, so the master is not asked.
    if (sp->is_zero()) {
        this_job.current_object->euid = nullptr;
        return replace_with_truth(sp, true);
    }
    const auto name = string_argument(sp, 1);
    // The name stays on the stack during the master's apply and is needed again afterwards. The
    // wizlist entry is added only after consent, so a refused name does not get one.
    const bool allowed = may_take_euid(*sp);
    if (allowed)
        this_job.current_object->euid = &add_wizlist_entry(name);
    return replace_with_truth(sp, allowed);
}

svalue* efun_export_uid(svalue* sp)
{
    object& ob = object_argument(sp, 1);
    if (!this_job.current_object->euid)
        raise_runtime_error("Illegal to export uid 0\n");
    // An object that has an euid keeps its uid, and the call then ends without an error. What is
    // handed over is the caller's euid, and it becomes the target's uid, not its euid.
    if (!ob.euid)
        ob.uid = this_job.current_object->euid;
    return drop_arguments(sp);
}

} // namespace corvane
