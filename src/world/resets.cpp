/*
 * Ages the objects. At most once in 900 seconds, look_for_objects_to_swap() walks the object list
 * and gives each object an isolated turn in scan_object(). A turn holds either a reset or an offer
 * to clean up, if one is due, and then perhaps a swap. The time of the next scan is kept in
 * swap_scan, the place in the list in objects.next_to_scan.
 */
#include "world/resets.h"

#include "compat/initializers.h"
#include "config/mode.h"
#include "interpreter/apply.h"
#include "interpreter/command_giver.h"
#include "interpreter/eval_cost.h"
#include "interpreter/trace.h"
#include "memory/swap.h"
#include "values/messages.h"
#include "world/driver_clock.h"
#include "world/main_loop.h"
#include "world/object_list.h"
#include "world/options.h"
#include "world/random.h"

#include <cstdio>

namespace corvane {
namespace {

constexpr std::int32_t min_seconds_to_reset = 1800;
constexpr std::int32_t clean_up_idle_seconds = 5400;
constexpr std::int32_t scan_period_seconds = 900;

/// When the objects are looked at again.
struct swap_scan_schedule {
    std::int32_t next_time = 0;
};
swap_scan_schedule swap_scan;

void announce(const char* action, const object& ob)
{
    if (debugging.level > 0)
        std::fprintf(stderr, "%s %s\n", action, ob.c_name());
}

// Gives the call a full evaluation budget, no command giver and no tracing, so that nothing
// carries over from the object before.
void begin_job(const char* action, const object& ob)
{
    announce(action, ob);
    reset_eval_cost();
    acting.command_giver = nullptr;
    tracing.active_bits = 0;
}

/// What clean_up is told: how many hold the program, or 0 in a clone.
int program_holders(const object& ob)
{
    if (ob.has(O_CLONE))
        return 0;
    // The reference count of a swapped program is not at hand, so 1 stands for it.
    return ob.has(O_SWAPPED) ? 1 : ob.program->ref;
}

void offer_clean_up(object& ob)
{
    // Both flags are noted first, since the call itself may change them.
    const bool was_swapped = ob.has(O_SWAPPED);
    const bool was_in_reset_state = ob.has(O_RESET_STATE);
    push_integer(program_holders(ob));
    const svalue* answer = apply_top_level("clean_up", ob, 1);
    // An object that was swapped out and answers 0, or nothing, is not asked again while the flag
    // stays clear. One that was in memory keeps the flag whatever it answers.
    if (was_swapped && (!answer || answer->is_zero()))
        ob.clear(O_WILL_CLEAN_UP);

    // Being asked is no use of the object that would call for a reset.
    if (was_in_reset_state)
        ob.set(O_RESET_STATE);
}

void scan_object(object& ob)
{
    // Measured before any call, so that a reset or clean_up in this turn does not put off the
    // swap. With the default swap time, an object idle for 6000 seconds and with no reset due is
    // asked to clean up and may then be swapped at once.
    const std::int32_t idle = world_clock.driver_time - ob.time_of_ref;
    if (world_clock.driver_time > ob.next_reset && !ob.has(O_RESET_STATE)) {
        begin_job("RESET", ob);
        call_create_or_reset(ob, reset_kind::periodic);
    } else if (idle > clean_up_idle_seconds && ob.has(O_WILL_CLEAN_UP)) {
        begin_job("clean up", ob);
        offer_clean_up(ob);
    }
    if (idle >= options.swap_time && !ob.destructed() && !ob.has(O_SWAPPED) && !ob.has(O_HEART_BEAT)) {
        announce("swap", ob);
        swap(ob);
    }
}

} // namespace

void call_create_or_reset(object& ob, reset_kind kind)
{
    // Between 1800 and 3599 seconds from now. It is set before the call, so that an object whose
    // reset fails is not due again at the next scan.
    ob.next_reset = wrapping_add(world_clock.driver_time, min_seconds_to_reset + random_below(min_seconds_to_reset));
    if constexpr (compat_mode)
        call_initializers_and_reset(ob, kind);
    else
        apply_top_level(kind == reset_kind::creation ? "create" : "reset", ob, 0);
    // Set after the call, which may itself count as a use of the object and clear the flag.
    ob.set(O_RESET_STATE);
}

void look_for_objects_to_swap()
{
    if (world_clock.driver_time < swap_scan.next_time)
        return;
    swap_scan.next_time = wrapping_add(world_clock.driver_time, scan_period_seconds);
    objects.next_to_scan = objects.list;
    while (object* ob = objects.next_to_scan) {
        // The successor is noted before the turn, in which the object may be destructed and leave
        // the list.
        objects.next_to_scan = ob->next_all;
        if (!run_isolated_job([ob] { scan_object(*ob); }))
            write_debug_log("Error in look_for_objects_to_swap.\n");
    }
}

void reset_swap_scan()
{
    swap_scan = {};
}

} // namespace corvane
