// The efuns of actions: adding them and their verbs, asking which there are, and giving a command as another.
#include "interpreter/command_giver.h"
#include "interpreter/efun_arguments.h"
#include "interpreter/master.h"
#include "interpreter/trace.h"
#include "values/messages.h"
#include "world/commands.h"
#include "world/main_loop.h"
#include "world/sentences.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace corvane {
namespace {

/// The flag of add_action() that asks for an xverb. Any other but 0 asks for a prefix.
constexpr int xverb_flag = 2;

/// What command() adds to the ticks that it reports, so that success is never 0.
constexpr int command_base_cost = 1000;

/// The bits of the mask of query_actions().
enum action_field : unsigned {
    // Within each action the result follows the order of these bits, so 17 gives verb, function,
    // verb, function and so on.
    FIELD_VERB = 1,
    FIELD_KIND = 2,
    FIELD_FLAG = 4,
    FIELD_DEFINER = 8,
    FIELD_FUNCTION = 16,
    FIELDS_COUNTED = 0xff, ///< the unused ones among them lengthen the result by zeros
};

/// A shadow adds actions in the name of the object at the bottom of its chain. That reaches even the static functions
/// on the way down, so the master must agree to each. Null when it does not.
object* definer_for(object& caller, shared_string function)
{
    // Walks down the chain and asks the master at each object below the caller that has the
    // function. One refusal ends the walk with null, and so does a bottom object that is
    // destructed.
    object* definer = &caller;
    while (definer->shadow_target) {
        definer = definer->shadow_target;
        if (find_function_by_name(function, loaded_program(*definer)) &&
            check_privilege_on_object("shadow_add_action", *definer, function.view()) == 0)
            return nullptr;
    }
    return if_alive(definer);
}

bool is_within_reach(const object& definer, const object& giver)
{
    // The definer may be the giver, hold it, be held by it, or share its container. The null test
    // keeps two objects without any container from counting as neighbours.
    return &definer == &giver || &definer == giver.container || definer.container == &giver ||
           (definer.container && definer.container.get() == giver.container.get());
}

void check_action(const object& definer, const object& giver, shared_string function)
{
    if (!is_within_reach(definer, giver))
        raise_runtime_error("add_action from object that was not present.\n");
    if (function.view().starts_with(':'))
        raise_runtime_error("Illegal function name: %s\n", function.c_str());
    if (compat_mode && function.view() == "exit")
        raise_runtime_error("Illegal to define a command to the exit() function.\n");
}

// 0 matches the plain verb and 2 is an xverb; 1, 3 or -1 all give a prefix.
sentence_kind kind_for_flag(int flag)
{
    if (flag == 0)
        return SENT_VERB;
    return flag == xverb_flag ? SENT_XVERB : SENT_PREFIX;
}

/// `verb` may be none. Takes references of its own.
void add_action(shared_string function, shared_string verb, int flag)
{
    // A destructed caller, a refused shadow or a missing command giver ends the call quietly,
    // without an error.
    object* const definer =
        this_job.current_object->destructed() ? nullptr : definer_for(*this_job.current_object, function);
    object* const giver = if_alive(acting.command_giver);
    if (!definer || !giver)
        return;
    // Raises before a record is taken, so a rejected action leaves nothing behind.
    check_action(*definer, *giver, function);

    sentence& action = take_sentence_record();
    action.verb = verb ? reference_shared_string(verb) : verb;
    action.definer = definer;
    // Both strings get a reference for the action; none is counted here for the definer.
    action.function = reference_shared_string(function);
    action.flag = static_cast<std::int16_t>(flag);
    // Without a verb the flag does not decide the kind. The action waits for add_verb() or
    // add_xverb() to supply both.
    action.kind = verb ? kind_for_flag(flag) : SENT_NO_VERB;
    // The newest action goes to the front, where set_action_verb looks for it.
    action.next = std::exchange(giver->sentences, &action);
}

// Completes the action most recently added to the command giver, and does nothing when there is no
// living one. That action must still lack a verb.
void set_action_verb(std::string_view verb, sentence_kind kind)
{
    if (!if_alive(acting.command_giver))
        return;
    sentence* const action = skip_markers(acting.command_giver->sentences);
    if (!action)
        raise_runtime_error("No add_action().\n");
    if (action->verb)
        raise_runtime_error("Tried to set verb again.\n");

    // May raise, so it comes before the other fields change. The action keeps the reference it
    // returns.
    action->verb = share_string_or_raise(verb);
    action->kind = kind;
    action->flag = 0;
    if (debugging.level > 1)
        write_debug_log("--Adding verb %s to action %s\n", action->verb.c_str(), action->function.c_str());
}

using action_list = std::vector<const sentence*>;

action_list actions_of(const object& holder)
{
    action_list actions;
    // Markers can stand between any two actions, so they are skipped at each step. The list comes
    // out newest first.
    for (const sentence* action = skip_markers(holder.sentences); action; action = skip_markers(action->next))
        actions.push_back(action);
    return actions;
}

svalue new_name_value(shared_string name)
{
    return name ? shared_string_value(reference_shared_string(name)) : int_value(0);
}

/// The chosen fields of all `actions` in one flat array.
svalue describe_actions(const action_list& actions, unsigned fields)
{
    // Mask 19 has three bits, so two actions fill 6 items: verb, kind, function, twice. Mask 33
    // makes 4 items, of which the two verbs come first and the unused bit leaves two zeros at the
    // end. Bits above the counted ones add nothing.
    array& result = allocate(std::popcount(fields & FIELDS_COUNTED) * std::ssize(actions));
    svalue* item = result.begin();
    for (const sentence* const action : actions) {
        if ((fields & FIELD_VERB) != 0)
            *item++ = new_name_value(action->verb);
        if ((fields & FIELD_KIND) != 0)
            *item++ = int_value(action->kind);
        if ((fields & FIELD_FLAG) != 0)
            *item++ = int_value(action->flag);
        // A definer that has been destructed shows as 0.
        if ((fields & FIELD_DEFINER) != 0)
            *item++ = new_object_value(action->definer);
        if ((fields & FIELD_FUNCTION) != 0)
            *item++ = new_name_value(action->function);
    }
    return array_value(result);
}

svalue describe_verb(const action_list& actions, shared_string verb)
{
    // Shared strings are the same when their text is, so no characters are compared. The first
    // match is the newest action with that verb.
    const auto found =
        std::find_if(actions.begin(), actions.end(), [&](const sentence* action) { return action->verb == verb; });
    // A null verb would match an action that has none yet, so it is ruled out here.
    if (!verb || found == actions.end())
        return int_value(0);
    return describe_actions({*found}, FIELD_KIND | FIELD_FLAG | FIELD_DEFINER | FIELD_FUNCTION);
}

// Takes the list by value because it strikes out the actions of other definers. What remains is a
// flat run of verb and function pairs.
svalue describe_actions_from(action_list actions, const object& definer)
{
    std::erase_if(actions, [&](const sentence* action) { return action->definer != &definer; });
    return describe_actions(actions, FIELD_VERB | FIELD_FUNCTION);
}

// Converts the argument in its stack slot, which keeps the reference. The result therefore holds
// as long as the argument does, and whoever stores it must add a reference, as add_action does.
shared_string shared_string_argument(svalue* sp, int number)
{
    return make_string_shared(typed_argument(sp, number, T_STRING));
}

} // namespace

svalue* efun_add_action(svalue* sp)
{
    const shared_string function = shared_string_argument(sp, 1);
    const shared_string verb = argument_count() > 1 ? shared_string_argument(sp, 2) : shared_string{};
    add_action(function, verb, optional_int_argument(sp, 3, 0));
    return drop_arguments(sp);
}

svalue* efun_add_verb(svalue* sp)
{
    set_action_verb(string_argument(sp, 1), SENT_VERB);
    return drop_arguments(sp);
}

svalue* efun_add_xverb(svalue* sp)
{
    set_action_verb(string_argument(sp, 1), SENT_XVERB);
    return drop_arguments(sp);
}

svalue* efun_query_verb(svalue* sp)
{
    return replace_with_shared_string(sp, parser.verb);
}

svalue* efun_query_actions(svalue* sp)
{
    const object* const holder = object_or_name_argument(sp, 1);
    if (!holder)
        raise_runtime_error("query_actions() failed\n");

    const svalue& what = argument(sp, 2);
    switch (what.type) {
    case T_STRING:
        // Looks the text up without adding it: if nobody shares it, no action can have it as a
        // verb, and the answer is 0.
        return replace_with(sp, describe_verb(actions_of(*holder), find_shared_string(what.text())));
    case T_INT:
        // A negative mask sets the high bits too; -1 gives eight items for each action, counting
        // the unused fields.
        return replace_with(sp, describe_actions(actions_of(*holder), static_cast<unsigned>(what.payload)));
    case T_OBJECT:
        return replace_with(sp, describe_actions_from(actions_of(*holder), what.as_object()));
    default:
        raise_bad_argument(2);
    }
}

svalue* efun_command(svalue* sp)
{
    // Taken before the command runs and lowered by the base, so that the difference at the end
    // already includes it. With a cost of 5000 now and 5200 afterwards, this is 4000 and the
    // result 1200.
    const std::int32_t start_cost = wrapping_subtract(evaluation.cost, command_base_cost);
    const auto line = string_argument(sp, 1);
    object& giver = argument_count() > 1 ? object_argument(sp, 2) : *this_job.current_object;
    // Naming another giver is for compatibility mode alone.
    if (!compat_mode && argument_count() > 1)
        raise_runtime_error("Too many arguments to command()\n");
    if (line.size() > max_command_length)
        raise_runtime_error("Too long command.\n");

    // Adds the giver's trace flags to those already active, before the command starts.
    tracing.active_bits |= trace_flags_of(&giver);
    // A destructed giver runs nothing and yields 0, the same as a command that nobody took. `line`
    // views the argument, which stays on the stack until the result replaces it.
    const bool taken = !giver.destructed() && run_command_as(line, giver);
    return replace_with_int(sp, taken ? wrapping_subtract(evaluation.cost, start_cost) : 0);
}

} // namespace corvane
