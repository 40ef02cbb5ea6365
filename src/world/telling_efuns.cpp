// The efuns that send text to players and rooms.
#include "interpreter/apply.h"
#include "interpreter/command_giver.h"
#include "interpreter/efun_arguments.h"
#include "world/telling.h"

#include <algorithm>
#include <vector>

namespace corvane {
namespace {

/// Those who are to hear a message. All are chosen before the first is told, since that one may move the others.
class audience {
public:
    // Keeps the arena offsets of the excluded objects, sorted for the binary search in add().
    // Values of other types are skipped, so a 0 in the list excludes nobody.
    explicit audience(std::span<const svalue> excluded)
    {
        for (const svalue& value : excluded) {
            if (value.type == T_OBJECT)
                excluded_.push_back(value.payload);
        }
        std::sort(excluded_.begin(), excluded_.end());
    }

    void add(object& ob)
    {
        const bool listens = ob.has(O_ENABLE_COMMANDS) || ob.interactive;
        if (listens && !std::binary_search(excluded_.begin(), excluded_.end(), arena_offset(&ob)))
            receivers_.push_back(&ob);
    }

    // Takes the direct contents only; what lies inside those objects is not visited.
    void add_inventory(const object& container)
    {
        for (object* ob = container.first_inside; ob; ob = ob->next_inside)
            add(*ob);
    }

    /// A string is told as text, shared once for all who hear it; an array goes to catch_msg, together with its
    /// `origin`.
    void deliver(const svalue& message, object& origin) const
    {
        // Without receivers a string falls through to the loop below, which then does nothing, so
        // no shared string is made in vain.
        if (message.type == T_STRING && !receivers_.empty()) {
            // Holds a reference until the loop has ended, since the code that one receiver runs
            // could otherwise free the text before the next one gets it.
            const owned_value text{message.subtype == STR_SHARED
                                       ? copy_value(message)
                                       : shared_string_value(share_string_or_raise(message.text()))};
            for (object* const receiver : receivers_)
                tell_object(*receiver, text.get().as_shared());
            return;
        }
        for (object* const receiver : receivers_) {
            // An earlier catch_msg may have destructed this receiver. For strings, tell_object
            // does this check itself.
            if (!receiver->destructed()) {
                push_value_copy(message);
                push_value(new_object_value(&origin));
                apply_function("catch_msg", *receiver, 2);
            }
        }
    }

private:
    std::vector<std::int32_t> excluded_;
    std::vector<object*> receivers_;
};

const svalue& message_argument(svalue* sp, int number)
{
    const svalue& message = argument(sp, number);
    if (message.type != T_STRING && message.type != T_ARRAY)
        raise_bad_argument(number);
    return message;
}

/// The second argument of say() as a list on the value stack. Without one, that is the number 0.
std::span<svalue> exclusions_of_say(svalue* sp)
{
    // The 0 lies on the value stack as a place that efun_say can overwrite with the speaker.
    if (argument_count() < 2)
        return {&push_value(int_value(0)), 1};
    if (argument(sp, 2).type == T_OBJECT)
        return arguments_from(sp, 2);
    return array_argument(sp, 2).items();
}

/// Null when the current object speaks for nobody but itself.
object* speaking_command_giver()
{
    // An object with commands enabled speaks for itself even while it shadows another. Only after
    // that come the shadowed object and the command giver, which may be null.
    if (this_job.current_object->has(O_ENABLE_COMMANDS))
        return this_job.current_object;
    if (this_job.current_object->shadow_target)
        return this_job.current_object->shadow_target;
    return acting.command_giver;
}

} // namespace

svalue* efun_write(svalue* sp)
{
    charge_eval_cost();
    object* reader = acting.command_giver;
    // Without a command giver, a shadow still has a reader: the scope below gets what
    // shadowed_object finds for it.
    if (!reader && this_job.current_object->shadow_target)
        reader = this_job.current_object;

    const command_giver_scope as_reader{reader ? &shadowed_object(*reader) : nullptr};
    print_value_to_command_giver(argument(sp, 1));
    return drop_arguments(sp);
}

svalue* efun_tell_object(svalue* sp)
{
    object& receiver = object_argument(sp, 1);
    tell_object(receiver, string_argument(sp, 2));
    return drop_arguments(sp);
}

svalue* efun_say(svalue* sp)
{
    const svalue& message = message_argument(sp, 1);
    const std::span<svalue> excluded = exclusions_of_say(sp);

    const command_giver_scope keep_giver;
    object* speaker = this_job.current_object;
    if (object* const giver = speaking_command_giver()) {
        speaker = giver;
        make_command_giver(*speaker);
        // Only a number in first place gives way to the speaker. So say("Hi") leaves out the one
        // who speaks, while say("Hi", ob) leaves out ob, and a speaker in the room who listens
        // hears the text too.
        if (!excluded.empty() && excluded.front().type == T_INT)
            excluded.front() = new_object_value(speaker);
    }

    audience listeners{excluded};
    // A speaker without a container is heard by its own inventory alone.
    if (object* const room = speaker->container) {
        listeners.add(*room);
        listeners.add_inventory(*room);
    }
    listeners.add_inventory(*speaker);
    listeners.deliver(message, *speaker);
    return drop_arguments(sp);
}

svalue* efun_tell_room(svalue* sp)
{
    const object* const room = object_or_name_argument(sp, 1);
    if (!room)
        raise_runtime_error("Object not found.\n");
    const svalue& message = message_argument(sp, 2);

    // Without a third argument nobody is excluded. Unlike in say(), the room itself is not among
    // the listeners.
    audience listeners{argument_count() > 2 ? array_argument(sp, 3).items() : std::span<svalue>{}};
    listeners.add_inventory(*room);
    // The origin matters only for an array, as the second argument of catch_msg.
    listeners.deliver(message, acting.command_giver ? *acting.command_giver : *this_job.current_object);
    return drop_arguments(sp);
}

svalue* efun_shout(svalue* sp)
{
    shout(string_argument(sp, 1));
    return drop_arguments(sp);
}

} // namespace corvane
