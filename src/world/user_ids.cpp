/*
 * Asks the master's creator_file whose a new object is, and turns the answer into wizlist entries
 * for its uid and euid. A string names the creator, an array of two gives both ids, and most other
 * answers are a refusal, which destructs the object and raises an error.
 */
#include "world/user_ids.h"

#include "config/mode.h"
#include "interpreter/master.h"
#include "values/array.h"
#include "values/runtime_error.h"
#include "world/destruction.h"
#include "world/wizlist.h"

namespace corvane {
namespace {

/// The user id of what nobody has answered for.
wizlist_entry* nobody()
{
    return compat_mode ? nullptr : &add_wizlist_entry("NONAME");
}

wizlist_entry* entry_named_by(const svalue& name)
{
    return name.type == T_STRING ? &add_wizlist_entry(name.text()) : nullptr;
}

void assign_creator(object& ob, wizlist_entry& creator)
{
    if constexpr (compat_mode) {
        ob.uid = ob.euid = &creator;
    } else if (this_job.current_object && (&creator == this_job.current_object->uid || &creator == user_ids.backbone)) {
        // Both ids come from the maker's euid, not from `creator`, so for a backbone object the
        // maker's rights count.
        ob.uid = ob.euid = this_job.current_object->euid;
    } else {
        ob.uid = &creator;
        ob.euid = nullptr;
    }
}

/// False when the answer is a refusal.
bool assign_from_answer(object& ob, const svalue& answer)
{
    if (answer.type == T_STRING) {
        assign_creator(ob, *entry_named_by(answer));
        return true;
    }
    // Set before the array is looked at, so that ids are in place for every answer but a string.
    ob.uid = ob.euid = nobody();
    if (answer.type == T_ARRAY && answer.as_array().size == 2) {
        ob.uid = entry_named_by(answer.as_array()[0]);
        ob.euid = entry_named_by(answer.as_array()[1]);
        return true;
    }
    // In compatibility mode a number other than 0 accepts the object and leaves it with nobody's
    // ids.
    return compat_mode && answer.type == T_INT && answer.is_true();
}

} // namespace

void assign_uids_from_creator_file(object& ob)
{
    if (!the_master.ob) {
        ob.uid = nobody();
        return;
    }
    push_malloced_copy(ob.c_name());
    const svalue* answer = apply_master_ob("creator_file", 1);
    if (assign_from_answer(ob, answer ? *answer : zero_svalue))
        return;
    destruct_without_master(ob);
    // Tests only whether there was an answer; its value is not read after the destruction.
    if (!answer)
        raise_runtime_error("No function 'creator_file' in master.c!\n");
    raise_runtime_error("Illegal object to load.\n");
}

} // namespace corvane
