/*
 * Splits a text at its marks, replaces the pieces that are calls by their answers and joins
 * everything again. expand_calls walks the pieces and has answer_of take each call apart and make
 * it. A call without an answer gets its mark back, so the text around it survives unchanged.
 * Without a current object, expand_calls_for_driver first sets up the command giver as the caller.
 */
#include "text/process_string.h"

#include "interpreter/command_giver.h"
#include "interpreter/master.h"
#include "values/explode.h"
#include "values/scoped_value.h"
#include "world/loader.h"
#include "world/wizlist.h"

namespace corvane {
namespace {

constexpr std::string_view call_mark = "@@";

/// Cuts `text` at its first `separator`. Returns what it loses, which is empty or begins with the separator.
std::string_view cut_off(std::string_view& text, char separator)
{
    // When there is no separator, find gives npos; the minimum turns that into an empty rest at
    // the end of the text.
    const std::string_view rest = text.substr(std::min(text.find(separator), text.size()));
    text.remove_suffix(rest.size());
    return rest;
}

/// `arguments` has a bar before each one. Returns how many there are.
int push_arguments(std::string_view arguments)
{
    int count = 0;
    for (; !arguments.empty(); ++count) {
        if (count == max_values_at_function_entry)
            raise_stack_overflow();
        // "|a|b" pushes "a" and then "b". A bar at the very end pushes an empty string.
        std::string_view argument = arguments.substr(1);
        arguments = cut_off(argument, '|');
        reserve_stack(1);
        push_malloced_copy(argument);
    }
    return count;
}

/// The string that `call` answers, or null.
const svalue* answer_of(std::string_view call)
{
    if (call.empty() || call.front() < 'A' || call.front() > 'z')
        return nullptr;

    // The arguments are cut off first, so that a colon inside one of them is not taken for the
    // start of the object's name.
    const std::string_view arguments = cut_off(call, '|');
    const std::string_view object_name = cut_off(call, ':');
    object* const ob = object_name.empty() ? if_alive(this_job.current_object) : find_object(object_name.substr(1));
    const shared_string function = find_shared_string(call);
    if (!ob || !function)
        return nullptr;

    // The called function may drop the last other reference to its own name, so one is held during
    // the call. The arguments are pushed only now, when nothing can abandon the call and leave
    // them on the stack.
    const owned_string keep_name{reference_shared_string(function)};
    const svalue* const answer = apply_top_level(function.c_str(), *ob, push_arguments(arguments));
    return answer && answer->type == T_STRING ? answer : nullptr;
}

void replace_piece(svalue& piece, std::string_view first, std::string_view second)
{
    // The new string is complete before the old one is released, since `second` may be a view into
    // `piece`.
    move_value(piece, new_string_value(first, second));
}

svalue expand_calls(array& pieces, bool begins_with_call)
{
    bool replaced = false;
    // In "Hi @@name@@!" the pieces are "Hi ", "name" and "!". The first is plain because the text
    // does not begin with a mark, the last because it follows a call that its mark has ended.
    bool is_plain_text = !begins_with_call;
    for (svalue& piece : pieces) {
        if (std::exchange(is_plain_text, false))
            continue;

        std::string_view call = piece.text();
        const std::string_view text_behind = cut_off(call, ' ');
        if (const svalue* const answer = answer_of(call)) {
            // A call that no blank has ended is ended by the next mark.
            is_plain_text = text_behind.empty();
            replaced = true;
            replace_piece(piece, answer->text(), text_behind);
        } else {
            // is_plain_text stays false here, so the next piece is tried as a call too.
            replace_piece(piece, call_mark, piece.text());
        }
    }
    return replaced ? implode(pieces, "") : int_value(0);
}

svalue expand_calls_for_driver(array& pieces, bool begins_with_call)
{
    object* const giver = acting.command_giver;
    if (!giver)
        return int_value(0);

    const scoped_value<object*> as_giver{this_job.current_object, giver};
    const svalue* const backbone = apply_master_ob("get_bb_uid", 0);
    if (!backbone || backbone->type != T_STRING)
        return int_value(0);

    // A giver without an euid keeps none; otherwise the backbone's entry stands in for it while
    // the calls run.
    const scoped_value borrowed_euid{giver->euid, giver->euid ? &add_wizlist_entry(backbone->text()) : nullptr};
    return expand_calls(pieces, begins_with_call);
}

} // namespace

svalue process_string(std::string_view text)
{
    if (text.find(call_mark) == std::string_view::npos)
        return int_value(0);

    // The explosion skips leading marks, so whether there was one has to be noted here. From then
    // on only the pieces are read.
    const bool begins_with_call = text.starts_with(call_mark);
    array& pieces = explode_skipping_leading(text, call_mark);
    const owned_value keep_pieces{array_value(pieces)};
    return this_job.current_object ? expand_calls(pieces, begins_with_call)
                                   : expand_calls_for_driver(pieces, begins_with_call);
}

} // namespace corvane
