/*
 * Moves objects between containers and keeps the inventory chains, the light totals and the
 * sentences in step with each other. A move is checked first, then the item is unlinked, linked
 * into its destination, and introduced to what it finds there by calls of init. Those calls run
 * VXC code that may move or destruct either party, so the state is tested again after them. The
 * containers must never form a circle, since light is passed outwards until an object without a
 * container is reached.
 */
#include "world/movement.h"

#include "config/mode.h"
#include "interpreter/apply.h"
#include "interpreter/command_giver.h"
#include "values/messages.h"
#include "values/runtime_error.h"
#include "values/value_stack.h"
#include "values/wrapping.h"
#include "world/inventory.h"
#include "world/sentences.h"

namespace corvane {
namespace {

void check_move(const object& item, const object& destination)
{
    // Starts at the destination itself, so that moving an object into itself is refused as well.
    for (const object* around = &destination; around; around = around->container) {
        if (around == &item)
            raise_runtime_error("Can't move object inside itself.\n");
    }
    if (item.shadow_target)
        raise_runtime_error("Can't move an object that is shadowing.\n");
}

/// Tells the container that `item` is about to leave. False when that was the end of either party.
bool announce_exit(object& item, object& destination)
{
    if (!item.container || !item.sentences)
        return true;

    make_command_giver(item);
    push_object_ref(item);
    apply_function("exit", *item.container, 1);
    if (item.destructed() || destination.destructed())
        return false;
    // The exit function may have moved the destination into the item, or made the item a shadow,
    // so the first check no longer counts.
    check_move(item, destination);
    return true;
}

void enter_container(object& item, object& container)
{
    propagate_light(&container, item.total_light);
    item.container = &container;
    item.next_inside = std::exchange(container.first_inside, &item);
}

void offer_actions(object& definer, object& living)
{
    make_command_giver(living);
    apply_function("init", definer, 0);
}

/// Whether `neighbour` is still there to be met.
bool is_still_in(const object& neighbour, const object& place)
{
    // This ends the whole round of introductions, but the item stays where it was moved to.
    if (neighbour.destructed())
        raise_runtime_error("An object was destructed at call of init()\n");
    return neighbour.container == &place;
}

/// Stops as soon as `item` has left `place`, which it also has when either of them is destructed.
void exchange_actions(object& item, object& place)
{
    const auto has_left = [&] { return item.container != &place; };

    if (item.has(O_ENABLE_COMMANDS))
        offer_actions(place, item);

    inventory_walk neighbours{place};
    object* following = neighbours.next();
    while (following && !has_left()) {
        // The successor is fetched before any init runs, because this neighbour may be elsewhere
        // afterwards.
        object& neighbour = *std::exchange(following, neighbours.next());
        if (&neighbour == &item || !is_still_in(neighbour, place))
            continue;
        if (neighbour.has(O_ENABLE_COMMANDS))
            offer_actions(item, neighbour);
        // The init just called may have moved either party or changed whether the item takes
        // commands, so all of it is read anew.
        if (!has_left() && item.has(O_ENABLE_COMMANDS) && is_still_in(neighbour, place))
            offer_actions(neighbour, item);
    }

    if (!has_left() && place.has(O_ENABLE_COMMANDS))
        offer_actions(item, place);
}

} // namespace

void propagate_light(object* ob, int delta)
{
    if (delta == 0)
        return;
    // An item of light 2 that enters a room of 1 inside a house of 5 makes them 3 and 7. Sums wrap
    // at 16 bits, so subtracting the same amount later restores the old total even after an
    // overflow.
    for (; ob; ob = ob->container)
        ob->total_light = static_cast<std::int16_t>(wrapping_add(ob->total_light, delta));
}

void leave_container(object& ob)
{
    object* const container = ob.container;
    if (!container)
        return;

    remove_environment_sentences(ob);
    remove_object_sentences(ob, *container);
    propagate_light(container, -ob.total_light);

    ptr32<object>* link_to_ob = nullptr;
    // Keeps the address of the link that leads to the object, so that the first item is unlinked
    // like any other. The walk goes on past it, because the neighbours behind it may hold its
    // sentences too.
    for (ptr32<object>* link = &container->first_inside; *link; link = &(*link)->next_inside) {
        if (*link == &ob)
            link_to_ob = link;
        else if ((*link)->sentences)
            remove_object_sentences(ob, **link);
    }
    if (!link_to_ob)
        fatal_error("Failed to find object %s in super list of %s.\n", ob.c_name(), container->c_name());

    *link_to_ob = std::exchange(ob.next_inside, nullptr);
    ob.container = nullptr;
}

void move_object(object& item, object& destination)
{
    // The exit and init calls change the command giver; the caller gets its own back however the
    // move ends.
    const command_giver_scope keep_giver;
    if constexpr (compat_mode) {
        item.clear(O_RESET_STATE);
        destination.clear(O_RESET_STATE);
    } else if (&item != this_job.current_object) {
        raise_runtime_error("Illegal to move other object than this_object()\n");
    }

    check_move(item, destination);
    if (compat_mode && !announce_exit(item, destination))
        return;

    leave_container(item);
    enter_container(item, destination);
    // Comes last, so that init finds the links and the light complete.
    exchange_actions(item, destination);
}

void set_commands_enabled(bool enabled)
{
    object& ob = *this_job.current_object;
    // An object can destruct itself and still be running its code.
    if (ob.destructed())
        return;
    if (debugging.level > 1)
        write_debug_log("Enable commands %s (ref %d)\n", ob.c_name(), ob.ref);

    if (enabled) {
        ob.set(O_ENABLE_COMMANDS);
        make_command_giver(ob);
    } else {
        ob.clear(O_ENABLE_COMMANDS);
        // Leaves no command giver at all, even if it was another object.
        acting.command_giver = nullptr;
    }
}

} // namespace corvane
