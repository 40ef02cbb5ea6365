/*
 * Holds the less frequent work on the value stack: making sure of room, pushing objects and
 * repeated arguments, and turning references to an object into 0.
 */
#include "values/value_stack.h"

#include "values/lvalue.h"
#include "values/object_record.h"
#include "values/runtime_error.h"

namespace corvane {

void raise_stack_overflow()
{
    raise_runtime_error("stack overflow\n");
}

void reserve_stack(std::size_t count)
{
    const std::size_t in_use = value_stack_top.sp - value_stack;
    // `count` is tested alone first, so that the sum cannot wrap around.
    if (count > max_code_size || in_use + count > max_code_size)
        raise_stack_overflow();
}

void push_object_ref(object& ob)
{
    push_value(object_value(reference_object(ob)));
}

void push_extra_args(std::span<svalue> values)
{
    for (svalue& value : values) {
        // Sharing a string once spares a copy of it for every call.
        if (value.type == T_STRING)
            make_string_shared(value);
        // copy_value would push what the reference leads to, not a reference.
        push_value(value.type == T_LVALUE ? lvalue_to(value) : copy_value(value));
    }
}

void clear_stack_refs_to_object(const object& ob)
{
    // Runs down from the top and stops before the unused slot 0.
    for (svalue* slot = value_stack_top.sp; slot > value_stack; --slot) {
        if (slot->type == T_OBJECT && &slot->as_object() == &ob)
            release_value(take_value(*slot));
    }
}

} // namespace corvane
