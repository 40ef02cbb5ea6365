// The clear phase. A count of 0 is also the sign that a record has been visited.
#include "compiler/program.h"
#include "memory/gc_tracing.h"
#include "memory/heap_validation.h"
#include "memory/swap.h"
#include "values/array.h"
#include "values/check.h"
#include "values/closure_record.h"
#include "values/mapping.h"
#include "values/object_record.h"

#include <vector>

namespace corvane {
namespace {

/// The lists of the clear phase. reset_gc_clearing() gives them their first value again.
struct clear_phase_lists {
    // Shared by nested calls: gc_clear_values(), called from clear_contents(), merely adds to it,
    // and the outermost call works it off.
    gc_work_list unvisited;
};
clear_phase_lists clearing;

template <typename Count>
void clear_record(const svalue& value, Count& count, const char* kind)
{
    if constexpr (checked_build)
        gc_keep_stored_count(count, kind);
    // A record is queued when its count turns from something else to 0, which ends cycles. An
    // array that holds itself and has a count of 2 is queued at the first meeting, and found at 0
    // at the second.
    if (std::exchange(count, 0) != 0)
        clearing.unvisited.add(value);
}

void clear_value(const svalue& value)
{
    switch (value.type) {
    case T_ARRAY:
    case T_QUOTED_ARRAY:
        if (&value.as_array() != &empty_array)
            clear_record(value, value.as_array().ref, "array");
        break;
    case T_MAPPING:
        clear_record(value, value.as_mapping().ref, "mapping");
        break;
    case T_OBJECT:
        gc_clear_object(&value.as_object());
        break;
    case T_CLOSURE:
        // A closure without a record refers straight to its object, so there is no count of its
        // own to clear.
        if (has_closure_record(value))
            clear_record(value, value.as<closure_record>().ref, "closure");
        else
            gc_clear_object(closure_object(value));
        break;
    default:
        break;
    }
}

void gc_clear_closure(const svalue& closure)
{
    gc_clear_object(closure_object(closure));
    // A bound lambda leads to a second record, the unbound lambda, which has its own count and is
    // queued like a value.
    if (closure.subtype == CLOSURE_KIND_BOUND_LAMBDA)
        clear_value(lambda_bound_by(closure));
    else if (is_lambda(closure))
        gc_clear_values(closure.as<lambda_record>().constants());
}

void clear_contents(const svalue& record)
{
    if (record.type == T_MAPPING)
        gc_clear_mapping(record.as_mapping());
    else if (record.type == T_CLOSURE)
        gc_clear_closure(record);
    else
        gc_clear_values(record.as_array().items());
}

/// Returns the number of the object's variables.
std::size_t clear_program_of(const object& ob)
{
    if (!ob.has(O_SWAPPED)) {
        gc_clear_program(*ob.program);
        return ob.program->num_vars;
    }
    // The image's count is cleared so that its inherited programs are visited. The count phase
    // does not raise the image's own count, so the note of it is taken back before the check can
    // compare it.
    program& image = peek_at_swapped_program(ob);
    gc_clear_program(image);
    if constexpr (checked_build)
        gc_forget_stored_count(&image.ref);
    return image.num_vars;
}

} // namespace

void reset_gc_clearing()
{
    clearing = {};
}

void gc_clear_values(std::span<svalue> values)
{
    for (const svalue& value : values)
        clear_value(value);
    clearing.unvisited.work_off(clear_contents);
}

void gc_clear_object(object* ob)
{
    // Live objects are cleared by the walk over objects.list. A destructed one is met through its
    // holders, and just its program is followed, not its variables; the count phase does the same.
    if (!ob || !ob->destructed())
        return;
    if constexpr (checked_build)
        gc_keep_stored_count(ob->ref, "object");
    if (std::exchange(ob->ref, 0) != 0)
        clear_program_of(*ob);
}

void gc_clear_program(program& prog)
{
    std::vector<program*> pending{&prog};
    while (!pending.empty()) {
        program& next = *pending.back();
        pending.pop_back();
        if constexpr (checked_build)
            gc_keep_stored_count(next.ref, "program");
        // With a count of 0 the program was visited before. If A inherits B twice, B is pushed
        // twice, but its own inherits are pushed once.
        if (std::exchange(next.ref, 0) == 0)
            continue;
        for (const inherit_entry& inherit : next.inherits())
            pending.push_back(inherit.prog);
    }
}

void gc_clear_live_object(object& ob)
{
    if constexpr (checked_build)
        gc_keep_stored_count(ob.ref, "object");
    ob.ref = 1;
    // clear_program_of() does two things here: it clears the program's counts and supplies the
    // length of the variable span.
    gc_clear_values({ob.variables(), clear_program_of(ob)});
}

} // namespace corvane
