/*
 * Walks the connected users for the garbage collector in two passes, one that clears and one that
 * counts what their records refer to. The first must be over before the second begins, since two
 * users can refer to the same object and a late clear would undo a count.
 */
#include "users/interactive.h"

#include "users/ed/ed.h"
#include "users/input_to.h"
#include "users/snoop.h"
#include "values/gc_services.h"

namespace corvane {
namespace {

void clear_refs(interactive& user)
{
    gc_clear_object(user.user_object);
    gc_clear_object(user.snooper);
    gc_clear_object(user.modify_command_object);
    gc_clear_values({&user.prompt, 1});
    if (input_to_record* record = user.pending_input_to) {
        gc_clear_object(record->object);
        gc_clear_values(record->arguments());
    }
    if (user.ed_buffer)
        ed_gc_clear_refs(*user.ed_buffer);
}

void count_refs(input_to_record& record)
{
    gc_mark_block(&record);
    // This may store null, which free_input_to_record has to expect.
    record.object = gc_count_object(record.object);
    gc_count_string(record.function);
    gc_count_values(record.arguments());
}

void count_refs(interactive& user)
{
    gc_mark_block(&user);
    // Unlike the other objects here, this one is not replaced by a result, so the record keeps its
    // pointer.
    reference_object(*user.user_object);
    // When snooping_user finds a user, the pointer stays as it is and no reference is counted for
    // it.
    if (snooping_user(user) == nullptr)
        user.snooper = gc_count_object(user.snooper);
    user.modify_command_object = gc_count_object(user.modify_command_object);
    gc_count_values({&user.prompt, 1});
    gc_count_string(user.notify_fail_text);
    gc_count_string(user.trace_object_prefix);
    if (user.pending_input_to)
        count_refs(*user.pending_input_to);
    if (user.ed_buffer)
        ed_gc_count_refs(*user.ed_buffer);
}

} // namespace

void users_gc_clear_refs()
{
    for (interactive* user : connected_users.slots) {
        if (user)
            clear_refs(*user);
    }
}

void users_gc_count_refs()
{
    for (interactive* user : connected_users.slots) {
        if (user)
            count_refs(*user);
    }
}

} // namespace corvane
