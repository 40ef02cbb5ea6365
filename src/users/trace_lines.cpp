// The lines of interpreter/trace.h, and the tests that decide whether the command giver wants them.
#include "users/trace_lines.h"

#include "interpreter/command_giver.h"
#include "interpreter/machine.h"
#include "interpreter/trace.h"
#include "users/interactive.h"
#include "values/messages.h"
#include "values/scoped_value.h"
#include "world/heart_beat.h"
#include "world/telling.h"

#include <algorithm>

namespace corvane {
namespace {

/// reset_trace_lines() gives it its first value again.
struct trace_guard {
    /// Sending a line may run a catch_tell, which is not to be traced in turn.
    bool trace_lock = false;
};
trace_guard line_guard;

// Without a prefix the bit alone decides. With the prefix "room/" a current object named
// "room/hall" passes, while "obj/lamp" or no object at all does not.
bool trace_test(trace_bit bit)
{
    if ((trace_flags_of(acting.command_giver) & bit) == 0)
        return false;
    // The command giver must have a connection here, as trace_flags_of gives 0 without one and the
    // test above has then returned.
    const shared_string prefix = acting.command_giver->interactive->trace_object_prefix;
    if (!prefix)
        return true;
    return this_job.current_object && this_job.current_object->name &&
           std::string_view{this_job.current_object->c_name()}.starts_with(prefix.view());
}

const char* traced_object_name()
{
    if (!trace_test(TRACE_SHOW_OBJECT))
        return "";
    return this_job.current_object && this_job.current_object->name ? this_job.current_object->c_name() : "??";
}

void write_trace_line(const char* what, const char* text1, const char* text2)
{
    // The depth may be negative, and a negative width would make printf pad by its absolute value.
    // At depth 3 the line is indented by three spaces, at -3 by none.
    const int indent = std::max(tracing.call_depth, 0);
    add_message("*** %d %*s %s %s %s%s", tracing.call_depth, indent, "", what, traced_object_name(), text1, text2);
}

/// Runs `write` if the command giver wants to know of this kind of event, here and now.
template <typename Writer>
void trace_event(trace_bit kind, const Writer& write)
{
    // active_bits gathers what users have asked for and is the cheapest test, so it comes first.
    // The command giver's own flags and prefix then decide.
    if ((tracing.active_bits & kind) == 0 || line_guard.trace_lock || !trace_test(kind))
        return;
    // Events within a heart beat need a bit of their own besides the one for their kind.
    if (heart_beats.beating && (trace_flags_of(acting.command_giver) & TRACE_IN_HEART_BEATS) == 0)
        return;
    // Holds until the function returns, so all messages that make up one line are covered.
    const scoped_value locked{line_guard.trace_lock, true};
    write();
}

void write_arguments(int count)
{
    add_message(" with %d arguments: ", count);
    // Reads upward from the frame pointer, so the frame of the called function must be set up
    // before trace_call runs.
    for (const svalue& argument : std::span{machine.frame_pointer, machine.frame_pointer + count}) {
        print_value_to_command_giver(argument);
        add_message_text(" ");
    }
}

} // namespace

// Without a connection no bit is set, and thus no event is traced.
std::uint32_t trace_flags_of(const object* ob)
{
    const interactive* const user = connection_of(ob);
    return user ? user->trace_flags : 0;
}

void trace_call(function_header function)
{
    trace_event(TRACE_FUNCTION_CALLS, [function] {
        // A function that lies outside the current program is taken for a lambda, and its name is
        // not read.
        const bool has_name = machine.current_program->contains(function.position);
        write_trace_line("Call direct ", has_name ? function.name().c_str() : "<lambda>", " ");
        // TRACE_VALUES only adds to a line that is written anyway; it brings forth none by itself.
        if (trace_test(TRACE_VALUES))
            write_arguments(function.argument_count());
        add_message_text("\n");
    });
}

void trace_return()
{
    trace_event(TRACE_RETURNS, [] {
        write_trace_line("Return", "", "");
        if (trace_test(TRACE_VALUES)) {
            add_message_text(" with value: ");
            // Only looks at the value on top of the stack and leaves it there, so trace_return
            // must run while the result is still on top.
            print_value_to_command_giver(*value_stack_top.sp);
        }
        add_message_text("\n");
    });
}

void trace_call_other(const char* function)
{
    // The newline goes along as the second text, since no values follow on this line.
    trace_event(TRACE_CALL_OTHERS, [function] { write_trace_line("Call other ", function, "\n"); });
}

void trace_apply()
{
    trace_event(TRACE_APPLIES, [] { write_trace_line("Apply", "", "\n"); });
}

void trace_instruction(instruction code)
{
    trace_event(TRACE_INSTRUCTIONS, [code] { write_trace_line("Exec ", instruction_name(code), "\n"); });
}

void reset_trace_lines()
{
    line_guard = {};
}

} // namespace corvane
