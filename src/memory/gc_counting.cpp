// The count phase. The mark of a record's block is also the sign that it has been visited.
#include "compiler/program.h"
#include "interpreter/master.h"
#include "memory/gc_tracing.h"
#include "memory/heap_validation.h"
#include "memory/swap.h"
#include "values/array.h"
#include "values/check.h"
#include "values/closure_record.h"
#include "values/heap_block.h"
#include "values/mapping.h"
#include "values/object_record.h"
#include "values/runtime_error.h"
#include "world/sentences.h"

#include <vector>

namespace corvane {
namespace {

/// The lists of the count phase. reset_gc_counting() gives them their first value again.
struct count_phase_lists {
    // Filled by nested calls too; the outermost gc_count_values() works it off, so deep nesting
    // does not deepen the stack.
    gc_work_list unvisited;

    /// Each with one reference; see gc_release_dead_values.
    std::vector<svalue> dead_values;
};
count_phase_lists counting;

/// True when this is the first time that the block is reached.
bool reach(const void* payload)
{
    // The old mark is read before the new one is set, as the answer is about the time before this
    // call.
    const bool is_first_time = !gc_is_marked(payload);
    heap_block::of(payload).set(gc_mark_bit);
    return is_first_time;
}

void count_texts_of(const program& prog)
{
    // A second mark is fatal in gc_mark_block(), so this must run once for a program.
    // gc_count_program() sees to that by coming here only on the first reach.
    gc_mark_block(prog.name);
    for_each_program_string(prog, gc_count_string);
}

/// Marks the object with its name, and counts its program. Returns the number of its variables.
std::size_t count_object_record(const object& ob)
{
    gc_mark_block(&ob);
    gc_mark_block(ob.name);

    if (!ob.has(O_SWAPPED)) {
        // A program in memory is counted as a block with references, so objects that share it
        // raise its count one by one.
        gc_count_program(*ob.program);
        return ob.program->num_vars;
    }

    // The swapped image is neither marked nor counted itself, but its strings and inherited
    // programs are still in use and must be counted from here.
    const program& image = peek_at_swapped_program(ob);
    count_texts_of(image);
    for (const inherit_entry& inherit : image.inherits())
        gc_count_program(*inherit.prog);
    return image.num_vars;
}

void gc_queue_destructed_object(object& ob)
{
    // Mark and count go together: the first visit marks the object and leaves a count of at least
    // 1. A marked block with a count of 0 was therefore marked as something else.
    if (gc_is_marked(&ob)) {
        if (ob.ref == 0)
            fatal_error("Destructed object referenced as something else\n");
        return;
    }
    if (ob.ref != 0)
        fatal_error("First reference to destructed object, but ref count != 0\n");
    count_object_record(ob);
    // The one reference belongs to dead_values, not to a holder, so it is noted as the collector's
    // own. An object that three values held was kept with 3; now its count is 1, less 1 of our
    // own, and the check finds 0.
    counting.dead_values.push_back(object_value(reference_object(ob)));
    if constexpr (checked_build)
        gc_note_own_reference(&ob.ref);
}

const void* block_of_closure(const svalue& closure)
{
    // The block of a lambda starts with its constants, so the header is found from them and not
    // from the address of the record.
    if (is_lambda(closure))
        return closure.as<lambda_record>().constants().data();
    return &closure.as<closure_record>();
}

void count_closure_record(const svalue& closure)
{
    // Every reference raises the count, but the contents are queued once, on the first reach.
    ++closure.as<closure_record>().ref;
    if (reach(block_of_closure(closure)))
        counting.unvisited.add(closure);
}

/// What takes the place of a closure that is bound to a destructed object.
svalue stand_in_for(const svalue& closure)
{
    // The unbound lambda does not need the destructed object, so the holder keeps that much. Other
    // closures become an efun closure for OP_UNDEF, tied to the master.
    if (closure.subtype == CLOSURE_KIND_BOUND_LAMBDA)
        return lambda_bound_by(closure);
    return {T_CLOSURE, static_cast<std::int16_t>(CLOSURE_KIND_EFUN + int{OP_UNDEF}), arena_offset(the_master.ob)};
}

void gc_count_closure(svalue& closure)
{
    if (object* const ob = closure_object(closure); ob && ob->destructed()) {
        gc_queue_destructed_object(*ob);
        if (has_closure_record(closure) && !gc_is_marked(block_of_closure(closure))) {
            count_closure_record(closure);
            counting.dead_values.push_back(closure);
        }
        closure = stand_in_for(closure);
        if constexpr (checked_build)
            gc_note_own_reference(has_closure_record(closure) ? &closure.as<closure_record>().ref
                                                              : &closure.as_object().ref);
    }
    if (has_closure_record(closure))
        count_closure_record(closure);
    else
        reference_object(closure.as_object());
}

void count_value(svalue& value)
{
    switch (value.type) {
    case T_STRING:
        // A malloced string has a single holder, so a second mark is an error. A shared one is
        // counted for each holder, and other kinds of string are passed over.
        if (value.subtype == STR_MALLOCED)
            gc_mark_block(value.c_str());
        else if (value.subtype == STR_SHARED)
            gc_count_string(value.as_shared());
        break;
    case T_SYMBOL:
        gc_count_string(value.as_shared());
        break;
    case T_ARRAY:
    case T_QUOTED_ARRAY:
        // The count goes up first, on every meeting. The comparison stands before reach(), so that
        // empty_array is neither marked nor queued.
        if (&reference_array(value.as_array()) != &empty_array && reach(&value.as_array()))
            counting.unvisited.add(value);
        break;
    case T_MAPPING:
        ++value.as_mapping().ref;
        if (reach(&value.as_mapping()))
            counting.unvisited.add(value);
        break;
    case T_OBJECT:
        // The holder loses its pointer to a destructed object and has the number 0 from now on.
        if (!gc_count_object(&value.as_object()))
            value = int_value(0);
        break;
    case T_CLOSURE:
        gc_count_closure(value);
        break;
    default:
        break;
    }
}

void count_closure_contents(const svalue& closure)
{
    // A destructed one too: the record is then among the dead values, and its release drops this reference.
    if (object* const ob = closure_object(closure))
        reference_object(*ob);
    // The unbound lambda is counted through its record alone; its constants are looked at when
    // that record is worked off.
    if (closure.subtype == CLOSURE_KIND_BOUND_LAMBDA)
        count_closure_record(lambda_bound_by(closure));
    else if (is_lambda(closure))
        gc_count_values(closure.as<lambda_record>().constants());
}

void count_contents(const svalue& record)
{
    if (record.type == T_MAPPING) {
        if constexpr (checked_build)
            gc_note_reached_mapping(record.as_mapping());
        gc_count_mapping(record.as_mapping());
    } else if (record.type == T_CLOSURE) {
        count_closure_contents(record);
    } else {
        // The totals were emptied in the clear phase. A record comes here once, after its first
        // reach, so an array is entered once however many hold it.
        enter_array_in_accounts(record.as_array());
        gc_count_values(record.as_array().items());
    }
}

} // namespace

void reset_gc_counting()
{
    counting = {};
}

bool gc_is_marked(const void* payload)
{
    return heap_block::of(payload).has(gc_mark_bit);
}

void gc_mark_block(const void* payload)
{
    if (!reach(payload))
        fatal_error("memory block referenced twice\n");
}

void gc_count_string(shared_string string)
{
    if (!string)
        return;
    // To reference_shared_string a count of 0 means permanent, which after the first reference it does.
    reference_shared_string(string);
    // Whatever the call above made of the 0, the first reach sets the count to 1. Three holders
    // thus give 1, 2 and 3.
    if (reach(string.block()))
        string.count() = 1;
}

void gc_count_values(std::span<svalue> values)
{
    for (svalue& value : values)
        count_value(value);
    counting.unvisited.work_off(count_contents);
}

object* gc_count_object(object* ob)
{
    if (!ob)
        return nullptr;
    if (!ob->destructed())
        return &reference_object(*ob);
    // The null result tells the caller that its reference was not counted, so it must not keep the
    // pointer.
    gc_queue_destructed_object(*ob);
    return nullptr;
}

void gc_count_program(program& prog)
{
    std::vector<program*> pending{&prog};
    while (!pending.empty()) {
        program& next = *pending.back();
        pending.pop_back();

        // Count and mark are checked against each other: a block reached for the first time must
        // have had a count of 0, and one reached again a count above it. A program that is
        // inherited twice gets 1, then 2, and its texts are counted once.
        const bool was_counted = next.ref++ != 0;
        if (!reach(&next)) {
            if (!was_counted)
                fatal_error("Program block referenced as something else\n");
            continue;
        }
        if (was_counted)
            fatal_error("First reference to program, but ref count != 0\n");
        count_texts_of(next);
        for (const inherit_entry& inherit : next.inherits())
            pending.push_back(inherit.prog);
    }
}

void gc_count_live_object(object& ob)
{
    // count_object_record() marks the object and returns the span's length. The object's own count
    // stays at the 1 that the clear phase gave it.
    gc_count_values({ob.variables(), count_object_record(ob)});
    gc_count_string(ob.living_name);
    gc_mark_sentences(ob);
}

void gc_release_dead_values()
{
    // The list is emptied before the release begins, so none of its values can be released a
    // second time from here.
    release_values(std::exchange(counting.dead_values, {}));
}

} // namespace corvane
