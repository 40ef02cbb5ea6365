// transfer(): a move that the item and both containers may refuse, and that keeps the carried weights right.

#include "interpreter/apply.h"
#include "interpreter/efun_arguments.h"
#include "world/movement.h"

namespace corvane {
namespace {

/// The numbers are what the efun answers.
enum transfer_result {
    // It has to stay 0 and the refusals nonzero: transfer() tests each answer as a condition and
    // goes on only when it is 0.
    TRANSFER_MOVED,
    TRANSFER_TOO_HEAVY,
    TRANSFER_CANNOT_DROP,
    TRANSFER_CANNOT_TAKE_OUT,
    TRANSFER_CANNOT_INSERT,
    TRANSFER_DESTINATION_CLOSED,
    TRANSFER_CANNOT_GET,
};

bool is_living(const object& ob)
{
    return ob.has(O_ENABLE_COMMANDS);
}

/// Something like a bag. What is nowhere itself counts as a room, which nobody asks.
bool is_receptacle(const object& ob)
{
    return ob.container && !is_living(ob);
}

/// A missing function says no.
bool says_yes(object& ob, const char* question)
{
    // A destructed object is not called at all and counts as a no, just like an answer of 0.
    const svalue* const answer = ob.destructed() ? nullptr : apply_top_level(question, ob, 0);
    return answer && answer->is_true();
}

int weight_of(object& item)
{
    const svalue* const answer = apply_top_level("query_weight", item, 0);
    return answer && answer->type == T_INT ? answer->payload : 0;
}

/// False when `carrier` refuses the weight. A room keeps no count.
bool add_weight(object* carrier, int weight)
{
    if (!carrier || !carrier->container || weight == 0)
        return true;
    push_integer(weight);
    const svalue* const answer = apply_top_level("add_weight", *carrier, 1);
    // A carrier without the function accepts any weight, the opposite of says_yes(), where a
    // missing function refuses.
    return !answer || answer->is_true();
}

transfer_result ask_to_leave(object& item, object* source)
{
    if (item.destructed())
        return TRANSFER_CANNOT_TAKE_OUT;
    // A true answer from "drop" forbids the move, so an item without that function can be dropped.
    // An item that destructs itself while answering is refused too.
    if (source && is_living(*source))
        return says_yes(item, "drop") || item.destructed() ? TRANSFER_CANNOT_DROP : TRANSFER_MOVED;
    // Here the missing function refuses: a bag has to define "can_put_and_get" and answer true.
    // Either object may be gone after the call, hence the two further tests.
    if (source && is_receptacle(*source) &&
        (!says_yes(*source, "can_put_and_get") || source->destructed() || item.destructed()))
        return TRANSFER_CANNOT_TAKE_OUT;
    return TRANSFER_MOVED;
}

transfer_result ask_to_enter(object& item, object& destination)
{
    // Unlike "drop", "get" has to answer true to allow the move.
    if (is_living(destination) && (!says_yes(item, "get") || item.destructed()))
        return TRANSFER_CANNOT_GET;
    if (is_receptacle(destination)) {
        if (says_yes(item, "prevent_insert"))
            return TRANSFER_CANNOT_INSERT;
        if (!says_yes(destination, "can_put_and_get") || item.destructed())
            return TRANSFER_DESTINATION_CLOSED;
    }
    return destination.destructed() ? TRANSFER_DESTINATION_CLOSED : TRANSFER_MOVED;
}

transfer_result transfer(object& item, object& destination)
{
    // Source and weight are read once, before the questions run code in the objects, so both
    // carriers are told the same number: an item of weight 5 gives +5 to the destination and -5 to
    // the source.
    object* const source = item.container;
    const int weight = item.destructed() ? 0 : weight_of(item);
    if (const transfer_result refusal = ask_to_leave(item, source))
        return refusal;
    if (const transfer_result refusal = ask_to_enter(item, destination))
        return refusal;

    // The destination comes first because it may refuse; the source's count is still untouched
    // then.
    if (!add_weight(&destination, weight) || destination.destructed())
        return TRANSFER_TOO_HEAVY;
    add_weight(source, wrapping_negate(weight));

    // Both calls of add_weight() run code in the carriers, which may destruct the item or the
    // destination, so the two are tested again right before the move.
    if (item.destructed())
        return TRANSFER_CANNOT_TAKE_OUT;
    if (destination.destructed())
        return TRANSFER_TOO_HEAVY;
    move_object(item, destination);
    return TRANSFER_MOVED;
}

} // namespace

svalue* efun_transfer(svalue* sp)
{
    object& item = object_argument(sp, 1);
    object* const destination = object_or_name_argument(sp, 2);
    if (!destination)
        raise_runtime_error("Object not found.\n");
    return replace_with_int(sp, transfer(item, *destination));
}

} // namespace corvane
