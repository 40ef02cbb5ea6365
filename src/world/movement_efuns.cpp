// The efuns that move objects and find them around one another, and those of light and of taking commands.
#include "interpreter/apply.h"
#include "interpreter/efun_arguments.h"
#include "world/inventory.h"
#include "world/loader.h"
#include "world/movement.h"

#include <charconv>
#include <limits>

namespace corvane {
namespace {

/// What "torch 2" asks for: the second object that answers to "torch".
struct wanted_object {
    // Views into the text that was read, so that text must outlive this.
    std::string_view name;
    int ordinal = 1;
};

// The number counts only behind a blank with something after it. In "torch 12" the last character
// that is no digit is the blank at 5, so the name is "torch" and the ordinal 12. "torch",
// "torch12", "12" and "torch " are taken whole, with ordinal 1.
wanted_object read_wanted_object(std::string_view text)
{
    const std::size_t blank = text.find_last_not_of("0123456789");
    if (blank == std::string_view::npos || text[blank] != ' ' || blank + 1 == text.size())
        return {text};

    // A number too large to read is more than any inventory holds.
    wanted_object wanted{text.substr(0, blank), std::numeric_limits<int>::max()};
    // On overflow from_chars leaves the ordinal alone, so the maximum set above stands. "torch 0"
    // gives 0, which the search treats like 1.
    std::from_chars(text.data() + blank + 1, text.data() + text.size(), wanted.ordinal);
    return wanted;
}

// Runs id() in `ob`, which may move or destruct objects. A null answer counts as no.
bool answers_to(object& ob, std::string_view name)
{
    push_shared_copy(name);
    const svalue* const answer = apply_function("id", ob, 1);
    return answer && answer->is_true();
}

/// The wanted object, or one that its id() destructed: either ends a search. Null when the search may go on.
object* search_inventory(object& container, std::string_view text)
{
    wanted_object wanted = read_wanted_object(text);
    inventory_walk candidates{container};
    while (object* const ob = candidates.next()) {
        // Asked before looking at destructed(), since id() itself may destruct the candidate. The
        // ordinal goes down only for a match: with "torch 2" the first match makes it 1 and the
        // second 0, which ends the search.
        const bool answered = answers_to(*ob, wanted.name);
        if (ob->destructed() || (answered && --wanted.ordinal <= 0))
            return ob;
    }
    return nullptr;
}

// Looks inside the seeker, then at its container, then beside it. Each inventory search counts
// from the start: one torch carried and two in the room make "torch 2" the second one in the room.
// The container is asked for the whole text, number included.
object* search_surroundings(object& seeker, std::string_view text)
{
    if (object* const carried = search_inventory(seeker, text))
        return carried;

    // Read only now, because the id() calls above may have moved the seeker.
    object* const container = seeker.container;
    if (!container || answers_to(*container, text))
        return container;
    return search_inventory(*container, text);
}

// Two objects that both lack a container are not beside each other, hence the test for null before
// comparing.
bool is_inside_or_beside(const object& ob, const object& seeker)
{
    return ob.container == &seeker || (ob.container && ob.container.get() == seeker.container.get());
}

} // namespace

svalue* efun_move_object(svalue* sp)
{
    charge_eval_cost();
    object* const item = object_or_name_argument(sp, 1);
    object* const destination = item ? object_or_name_argument(sp, 2) : nullptr;
    // Loading the destination may have destructed the item.
    if (!if_alive(item) || !if_alive(destination))
        raise_runtime_error("move_object failed\n");
    move_object(*item, *destination);
    return drop_arguments(sp);
}

svalue* efun_environment(svalue* sp)
{
    const object* ob = this_job.current_object;
    if (argument_count() > 0)
        ob = argument(sp, 1).type == T_OBJECT ? &object_argument(sp, 1) : find_object(string_argument(sp, 1));
    return replace_with_object(sp, ob ? ob->container.get() : nullptr);
}

svalue* efun_first_inventory(svalue* sp)
{
    const object* const ob = object_or_name_argument(sp, 1);
    if (!ob)
        raise_runtime_error("No object to first_inventory()");
    return replace_with_object(sp, ob->first_inside);
}

svalue* efun_next_inventory(svalue* sp)
{
    // Takes an object only, while first_inventory also accepts a name.
    return replace_with_object(sp, object_argument(sp, 1).next_inside);
}

svalue* efun_present(svalue* sp)
{
    charge_eval_cost();
    const value_type type = argument(sp, 1).type;
    if (type != T_STRING && type != T_OBJECT)
        raise_bad_argument(1);
    object* const place = argument_count() > 1 ? &object_argument(sp, 2) : nullptr;

    if (type == T_STRING) {
        const auto text = string_argument(sp, 1);
        return replace_with_object(sp, place ? search_inventory(*place, text)
                                             : search_surroundings(*this_job.current_object, text));
    }
    object& ob = object_argument(sp, 1);
    // An object argument is tested by containment alone, so no id() runs.
    const bool is_there = place ? ob.container == place : is_inside_or_beside(ob, *this_job.current_object);
    return replace_with_object(sp, is_there ? &ob : nullptr);
}

svalue* efun_set_light(svalue* sp)
{
    // The argument is a change, not a new level: 0 only reads the light. It must be applied before
    // the sum is read below.
    propagate_light(this_job.current_object, int_argument(sp, 1));
    const object* outermost = this_job.current_object;
    // The outermost container's total covers everything nested in it. A torch raised by 1, carried
    // by a player in a dark room, gives 1.
    while (outermost->container)
        outermost = outermost->container;
    return replace_with_int(sp, outermost->total_light);
}

svalue* efun_enable_commands(svalue* sp)
{
    set_commands_enabled(true);
    return sp;
}

svalue* efun_disable_commands(svalue* sp)
{
    set_commands_enabled(false);
    return sp;
}

} // namespace corvane
