/*
 * Takes one command line and looks for something to carry it out. run_user_command trims the line
 * and passes it to preprocess, which may use it up or rewrite it. A command_parse then offers what
 * is left to the command giver's actions in chain order, and an answer of zero sends the line on
 * to the next match. A called action can change the very chain it came from, so a place_marker
 * holds the position during each call.
 */
#include "world/commands.h"

#include "interpreter/apply.h"
#include "interpreter/command_giver.h"
#include "users/interactive.h"
#include "users/notify_fail.h"
#include "values/messages.h"
#include "values/runtime_error.h"
#include "values/scoped_value.h"
#include "values/value_stack.h"
#include "values/wrapping.h"
#include "world/debug_commands.h"
#include "world/sentences.h"

#include <optional>
#include <string>

namespace corvane {
namespace {

struct abbreviation {
    std::string_view short_form;
    std::string_view direction;
};

constexpr abbreviation direction_abbreviations[] = {
    {"e", "east"}, {"w", "west"},       {"s", "south"},      {"n", "north"},      {"d", "down"},
    {"u", "up"},   {"nw", "northwest"}, {"ne", "northeast"}, {"sw", "southwest"}, {"se", "southeast"},
};

// Only a whole line is expanded: "e" becomes "east", while "e 2" stays as it is.
void expand_abbreviation(std::string& line)
{
    for (const auto& [short_form, direction] : direction_abbreviations) {
        if (line == short_form)
            line = direction;
    }
}

/// Lets the user's modify_command rewrite `line`. True when it took the line instead.
bool modify_command(interactive& user, std::string& line)
{
    // The user still holds a reference to the destructed object, so it is given back and the field
    // emptied. The line goes on without its abbreviations expanded.
    if (user.modify_command_object->destructed()) {
        release_object(*std::exchange(user.modify_command_object, nullptr));
        return false;
    }

    push_malloced_copy(line);
    const svalue* const answer = apply_function("modify_command", *user.modify_command_object, 1);
    if (!answer)
        return false;
    if (answer->type == T_STRING)
        line = answer->text().substr(0, max_command_length);
    // A string answer replaces the line, a nonzero integer means it is dealt with, and 0 lets it
    // through unchanged. Without a command giver the parse must end here, because run_user_command
    // dereferences acting.command_giver next.
    return !acting.command_giver || (answer->type == T_INT && answer->is_true());
}

/// True when no action is to see the line.
bool preprocess(std::string& line)
{
    if (run_debug_command(line))
        return true;
    if (interactive* const user = connection_of(acting.command_giver); user && user->modify_command_object)
        return modify_command(*user, line);
    expand_abbreviation(line);
    return false;
}

/// Keeps the place behind an action in its holder's chain, whatever becomes of the actions around it.
class place_marker {
public:
    place_marker(object& holder, sentence& action) : holder_{holder}, marker_{take_sentence_record()}
    {
        marker_.next = std::exchange(action.next, &marker_);
    }
    place_marker(const place_marker&) = delete;
    place_marker& operator=(const place_marker&) = delete;
    ~place_marker()
    {
        // The action in front of the marker may be gone by now, so the link to the marker is
        // searched for from the head of the chain.
        ptr32<sentence>* link = &holder_.sentences;
        while (*link != &marker_)
            link = &(*link)->next;
        *link = marker_.next;
        free_sentence_record(marker_);
    }

    sentence* next() const { return marker_.next; }

private:
    object& holder_;
    sentence& marker_;
};

/// One line on its way along the actions of one command giver.
class command_parse {
public:
    command_parse(object& giver, std::string_view line)
        : giver_{giver}, line_{line}, verb_{share_string_or_raise(line.substr(0, line.find(' ')))}
    {
    }
    command_parse(const command_parse&) = delete;
    command_parse& operator=(const command_parse&) = delete;
    ~command_parse() { parser.verb = {}; }

    /// True when an action took the line.
    bool try_actions()
    {
        sentence* action = giver_.sentences;
        while (action) {
            if (!matches(*action)) {
                action = action->next;
                continue;
            }
            const place_marker place{giver_, *action};
            if (run_action(*action))
                return true;
            action = place.next();
        }
        return false;
    }

private:
    bool matches(sentence& action) const
    {
        if (action.kind == SENT_VERB)
            return action.verb == verb_.get();
        // The flag is set before the error is raised, so each such action raises it only once and
        // is compared by prefix after that.
        if (action.kind == SENT_NO_VERB && std::exchange(action.flag, 1) == 0)
            raise_runtime_error("An 'action' had an undefined verb.\n");
        return action.verb && line_.starts_with(action.verb.view());
    }

    // SENT_XVERB cuts off just the action's own verb, so "'hi" with the verb "'" gives "hi".
    // Otherwise the first word and one space go: "get lamp" gives "lamp", and "get" gives no
    // argument at all.
    std::optional<std::string_view> argument_for(const sentence& action) const
    {
        if (action.kind == SENT_XVERB)
            return line_.substr(action.verb.view().size());
        const std::size_t verb_length = verb_.get().view().size();
        if (verb_length == line_.size())
            return std::nullopt;
        return line_.substr(verb_length + 1);
    }

    const svalue* call(object& definer, shared_string function, std::optional<std::string_view> argument) const
    {
        const scoped_value<object*> caller{this_job.current_object,
                                           this_job.current_object ? this_job.current_object : &definer};
        const command_giver_scope keep_giver;
        // Set anew for each call, because a command given by an earlier action clears parser.verb
        // when its own parse ends.
        parser.verb = verb_.get();
        if (argument)
            push_malloced_copy(*argument);
        return apply_function(function.c_str(), definer, argument ? 1 : 0);
    }

    /// True when the parse is over. The call may free `action`.
    bool run_action(const sentence& action) const
    {
        object& definer = *action.definer;
        const shared_string function = action.function;
        // Keeps the name alive for the message below, even if the call frees the action.
        const owned_string keep_name{reference_shared_string(function)};

        const svalue* const answer = call(definer, function, argument_for(action));
        if (!answer) {
            add_message("Error: function %s not found.\n", function.c_str());
            return true;
        }
        if (giver_.destructed())
            return true;
        if (answer->is_zero())
            return false;

        if (definer.uid && giver_.interactive && !giver_.has(O_IS_WIZARD))
            definer.uid->score = wrapping_add(definer.uid->score, 1);
        return true;
    }

    object& giver_;
    std::string_view line_;
    owned_string verb_;
};

} // namespace

bool run_user_command(std::string_view line)
{
    // For a line of nothing but spaces find_last_not_of gives npos, and npos + 1 wraps to 0, so
    // the command is empty.
    std::string command{line.substr(0, line.find_last_not_of(' ') + 1)};
    if (command.empty())
        return false;

    clear_notify_fail();
    if (preprocess(command) || command_parse{*acting.command_giver, command}.try_actions())
        return true;
    print_notify_fail();
    return false;
}

} // namespace corvane
