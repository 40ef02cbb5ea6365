/*
 * Runs the driver's periodic work. Each cycle restarts the alarm, updates the game time, calls
 * heart beats until all have had a turn or the alarm rings, then looks for objects to swap and
 * runs the due call_outs. The queue and the O_HEART_BEAT flag change together in set_heart_beat,
 * which is what lets remove treat a missing object as fatal.
 */
#include "world/heart_beat.h"

#include "host/alarm.h"
#include "interpreter/apply.h"
#include "interpreter/command_giver.h"
#include "interpreter/eval_cost.h"
#include "interpreter/trace.h"
#include "users/input_loop.h"
#include "users/output.h"
#include "values/array.h"
#include "values/runtime_error.h"
#include "values/scoped_value.h"
#include "world/call_outs.h"
#include "world/driver_clock.h"
#include "world/resets.h"
#include "world/wizlist.h"

namespace corvane {

void heart_beat_queue::append(object& ob)
{
    if (tail)
        tail->next_heart_beat = &ob;
    else
        head = &ob;
    tail = &ob;
    ++count;
}

void heart_beat_queue::remove(object& ob)
{
    object* previous = nullptr;
    // The null test sits inside the loop because a null pointer also differs from &ob, so running
    // off the end reaches the fatal error.
    for (object* other = head; other != &ob; other = other->next_heart_beat) {
        if (!other)
            fatal_error("Couldn't find enabled object in heart beat list!");
        previous = other;
    }
    object* next = std::exchange(ob.next_heart_beat, nullptr);
    if (previous)
        previous->next_heart_beat = next;
    else
        head = next;
    if (!next)
        tail = previous;
    --count;
}

// The queue must not be empty. With a single object, remove empties the queue and append fills it
// again.
object& heart_beat_queue::rotate()
{
    object& first = *head;
    remove(first);
    append(first);
    return first;
}

namespace {

constexpr int heart_beat_interval_seconds = 2;

void call_heart_beat(object& ob)
{
    const int index = loaded_program(ob).heart_beat_index;
    // An object without a heart_beat function stays in the queue and uses up its turn.
    if (index < 0)
        return;
    const scoped_value as_beating{heart_beats.beating, &ob};
    this_job.current_object = &ob;
    acting.command_giver = living_behind(ob);
    tracing.active_bits = trace_flags_of(acting.command_giver);
    if (ob.uid)
        ob.uid->heart_beats = wrapping_add(ob.uid->heart_beats, 1);
    // Gives each heart beat a full evaluation budget, whatever the one before it used.
    reset_eval_cost();
    call_function_by_index(ob, index);
}

/// As many as there are, or as there is time for before the next cycle.
void call_heart_beats()
{
    ++heart_beats.cycles_started;
    int called = 0;
    // The count is read again on each pass, as a heart beat may switch others on or off. The alarm
    // is polled before each call, so a ring stops the loop between two objects.
    for (poll_alarm(); called < heart_beats.queue.count && !alarm_clock.rung; poll_alarm()) {
        ++called;
        // The object goes to the back before it is called, so if its heart beat raises an error,
        // the next cycle starts with the one after it.
        call_heart_beat(heart_beats.queue.rotate());
    }
    // With 30 calls made and 120 objects in the queue this gives 25.0.
    heart_beats.percentage_reached = heart_beats.queue.count == 0 ? 100.0 : 100.0 * called / heart_beats.queue.count;
}

} // namespace

void run_heart_beat_cycle()
{
    input_loop.heart_beat_cycle_due = false;
    // Cleared before the new alarm is set, so that a ring of the new alarm cannot be wiped out.
    alarm_clock.rung = false;
    set_alarm_seconds(heart_beat_interval_seconds);
    world_clock.driver_time = read_driver_clock();
    acting.active_user = nullptr;

    // Without connected users no heart beat is called, but swapping and call_outs go on.
    if (connected_users.count > 0 && heart_beats.queue.count > 0)
        call_heart_beats();
    this_job.current_object = nullptr;
    look_for_objects_to_swap();
    run_due_call_outs();

    this_job.current_object = nullptr;
    acting.command_giver = nullptr;
    tracing.active_bits = 0;
    flush_all_output();
    decay_wizlist();
}

bool set_heart_beat(object& ob, bool on)
{
    if (ob.destructed() || ob.has(O_HEART_BEAT) == on)
        return false;
    if (on) {
        ob.set(O_HEART_BEAT);
        heart_beats.queue.append(ob);
    } else {
        ob.clear(O_HEART_BEAT);
        heart_beats.queue.remove(ob);
    }
    return true;
}

array& heart_beat_info()
{
    // The array has as many items as the queue has objects, so the walk below ends with both
    // together.
    array& objects = allocate(heart_beats.queue.count);
    object* ob = heart_beats.queue.head;
    for (svalue& item : objects) {
        item = new_object_value(ob);
        ob = ob->next_heart_beat;
    }
    return objects;
}

void heart_beat_statistics()
{
    add_message("\nHeart beat information:\n");
    add_message("-----------------------\n");
    add_message("Number of objects with heart beat: %d, starts: %d\n", heart_beats.queue.count,
                heart_beats.cycles_started);
    add_message("Percentage of HB calls completed last time: %.2f\n", heart_beats.percentage_reached);
}

} // namespace corvane
