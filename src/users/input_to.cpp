/*
 * Manages the life of a record that waits for a user's next line. new_input_to_record builds it,
 * attach_input_to ties it to a connection, and call_input_to takes it off again, calls the
 * function and frees it.
 */
#include "users/input_to.h"

#include "interpreter/apply.h"
#include "users/telnet.h"
#include "values/scoped_value.h"

#include <algorithm>
#include <new>

namespace corvane {

input_to_record& new_input_to_record(object& owner, shared_string function, std::span<svalue> arguments)
{
    // Whatever can raise comes first, while the caller still owns everything.
    for (svalue& value : arguments)
        value = place_value(take_value(value));
    void* block = allocate_block_or_raise(sizeof(input_to_record) + arguments.size_bytes());

    auto& record = *new (block) input_to_record{&reference_object(owner), reference_shared_string(function),
                                                static_cast<std::int32_t>(arguments.size())};
    std::transform(arguments.begin(), arguments.end(), record.arguments().begin(), take_value);
    return record;
}

void free_input_to_record(input_to_record& record)
{
    if (record.object)
        release_object(*record.object);
    release_shared_string(record.function);
    // The arguments lie inside the block, so they have to be released before it is freed.
    release_values(record.arguments());
    free_block(&record);
}

bool attach_input_to(object* ob, input_to_record& record, bool hide_input)
{
    interactive* user = connection_of(ob);
    if (!user || user->pending_input_to)
        return false;
    user->pending_input_to = &record;
    if (hide_input)
        hide_input_of(*user);
    return true;
}

bool call_input_to(interactive& user, std::string_view line)
{
    if (!user.pending_input_to)
        return false;
    reveal_input_of(user);
    // Detached before the call, because attach_input_to refuses a user with a pending record and
    // the called function may ask for another line.
    input_to_record& record = *std::exchange(user.pending_input_to, nullptr);
    const scope_exit freed{[&] { free_input_to_record(record); }};
    // The record is used up even when this answers false: it is already detached, and the scope
    // exit frees it.
    if (!if_alive(record.object))
        return false;

    // The line becomes the first argument and the stored ones follow, so two extras make three.
    reserve_stack(record.count + 1);
    push_malloced_copy(line);
    for (svalue& value : record.arguments())
        clear_if_destructed(push_value(take_value(value)));
    this_job.current_object = record.object;
    apply_top_level(record.function.c_str(), *record.object, record.count + 1);
    return true;
}

} // namespace corvane
