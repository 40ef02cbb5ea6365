/*
 * Takes objects out of the world and later frees what they held. destruct_object asks the master
 * and saves a user's pending work, while destruct_without_master skips the asking; both end in
 * take_out_of_world, which moves the object from the object list to destructed_objects.
 * complete_destructions empties that list, and revive_object can bring an object back from either
 * side of that step. Since code run along the way may destruct the same object, the flag is tested
 * again after such calls.
 */
#include "world/destruction.h"

#include "compiler/simul_efuns.h"
#include "interpreter/command_giver.h"
#include "interpreter/error_context.h"
#include "interpreter/master.h"
#include "interpreter/trace.h"
#include "memory/swap.h"
#include "users/connections.h"
#include "users/ed/ed.h"
#include "users/output.h"
#include "values/runtime_error.h"
#include "world/heart_beat.h"
#include "world/living_names.h"
#include "world/movement.h"
#include "world/object_list.h"
#include "world/sentences.h"

namespace corvane {
namespace {

/// Shadows go with the object at the bottom of their chain; any other object only leaves the chain.
void detach_shadows(object& ob)
{
    if (ob.shadow_target) {
        leave_shadow_chain(ob);
        return;
    }
    while (object* shadow = ob.shadow_above) {
        // The shadow leaves the chain first, so its own destruct_object does not treat it as
        // shadowing something, and the loop moves on even if the master refuses to let it go.
        leave_shadow_chain(*shadow);
        destruct_object(*shadow);
    }
}

// Only a zero answer allows it. A string is raised as an error with that text, a missing function
// is an error too, and other answers refuse silently.
bool master_allows_destruction(object& ob)
{
    push_object_ref(ob);
    const svalue* answer = apply_master_ob("prepare_destruct", 1);
    if (!answer)
        raise_runtime_error("No prepare_destruct\n");
    if (answer->type == T_STRING)
        raise_error_text(answer->text());
    return answer->is_zero();
}

void require_empty_inventory(const object& ob)
{
    if (ob.first_inside)
        raise_runtime_error("Master failed to clean inventory in prepare_destruct\n");
}

void save_what_user_has_pending(object& ob)
{
    const command_giver_scope as_user{&ob};
    tracing.active_bits |= ob.interactive->trace_flags;
    if (ob.interactive->ed_buffer)
        ed_save_buffer_on_disconnect(*ob.interactive);
    flush_all_output();
}

void take_out_of_world(object& ob)
{
    // The second phase needs the program, and a destructed object is never swapped again.
    if (ob.has(O_SWAPPED))
        remove_swap_entry(ob);
    leave_shadow_chain(ob);
    clear_stack_refs_to_object(ob);
    forget_simul_efun_object(ob);
    // Must come before O_DESTRUCTED is set, because set_heart_beat ignores destructed objects and
    // would leave this one in the queue.
    set_heart_beat(ob, false);
    leave_container(ob);
    if (ob.living_name)
        remove_living_name(ob);
    // Must come before next_all is reused below to link the object into the destructed list.
    remove_object(ob);

    ob.clear(O_ENABLE_COMMANDS);
    ob.set(O_DESTRUCTED);
    ob.next_all = std::exchange(destructed_objects.list, &ob);
    if (acting.command_giver == &ob)
        acting.command_giver = nullptr;
}

void complete_destruction(object& ob)
{
    if (debugging.level > 1)
        write_debug_log("Destruct-2 object %s (ref %d)\n", ob.c_name(), ob.ref);
    clear_variables(ob);
    remove_all_sentences(ob);
    // Drops the reference that came over from the object list; the record lives on while others
    // refer to it.
    release_object(ob);
}

/// False when `ob` is past its second phase.
bool remove_from_destructed_list(object& ob)
{
    for (ptr32<object>* link = &destructed_objects.list; *link; link = &(*link)->next_all) {
        if (*link == &ob) {
            *link = ob.next_all;
            return true;
        }
    }
    return false;
}

void log_destruction(const object& ob)
{
    if (debugging.level > 1)
        write_debug_log("Destruct object %s (ref %d)\n", ob.c_name(), ob.ref);
}

} // namespace

// Every step that runs VXC code may destruct the object itself, or put something into it.
void destruct_object(object& ob)
{
    if (ob.destructed())
        return;
    loaded_program(ob);
    detach_shadows(ob);
    if (ob.destructed())
        return;
    log_destruction(ob);
    if (!master_allows_destruction(ob) || ob.destructed())
        return;
    require_empty_inventory(ob);
    if (ob.interactive) {
        save_what_user_has_pending(ob);
        if (ob.destructed())
            return;
        // Saving the editor's buffer or flushing output may have put something inside since the
        // first check.
        require_empty_inventory(ob);
    }
    // It may have been swapped out meanwhile, and here a shortage is still only an error.
    loaded_program(ob);
    take_out_of_world(ob);
}

void destruct_without_master(object& ob)
{
    if (ob.interactive && ob.interactive->ed_buffer)
        ed_exit(*ob.interactive);
    if (ob.destructed())
        return;
    log_destruction(ob);
    while (ob.first_inside)
        leave_container(*ob.first_inside);
    take_out_of_world(ob);
}

bool disconnect_a_destructed_user()
{
    for (object* ob = destructed_objects.list; ob; ob = ob->next_all) {
        if (ob->interactive) {
            // The walk stops after one, since the code run here may change the list; the caller
            // asks again until the answer is false.
            remove_interactive(*ob);
            return true;
        }
    }
    return false;
}

void complete_destructions()
{
    while (object* ob = destructed_objects.list) {
        // Unlinked before it is completed, because the release may free the record.
        destructed_objects.list = std::exchange(ob->next_all, nullptr);
        complete_destruction(*ob);
    }
}

bool revive_object(object& ob)
{
    const bool has_variables = remove_from_destructed_list(ob);
    // Off the list means that the second phase has already cleared the variables and given up the
    // list's reference, so a new one is taken for the object list.
    if (!has_variables)
        reference_object(ob);
    ob.clear(O_DESTRUCTED);
    enter_object(ob);
    return has_variables;
}

} // namespace corvane
