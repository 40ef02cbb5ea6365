// What the world does about an error that has ended a job. The stacks are empty by now.
#include "interpreter/command_giver.h"
#include "interpreter/error_context.h"
#include "interpreter/error_report.h"
#include "interpreter/eval_cost.h"
#include "users/output.h"
#include "values/messages.h"
#include "values/reserves.h"
#include "values/scoped_value.h"
#include "values/value_stack.h"
#include "world/heart_beat.h"
#include "world/object_names.h"
#include "world/wizlist.h"

namespace corvane {
namespace {

/// Lent to the master, so that it can be told even when the job had no ticks left.
constexpr int ticks_for_report = 512;

void report_destroyed_object(const std::string& name)
{
    constexpr const char* format = "error when executing program in destroyed object %s\n";
    if (acting.command_giver && errors.nested_count <= 1)
        add_message(format, name.c_str());
    write_debug_log(format, name.c_str());
}

/// While memory is short the master is not told, and so nobody would tell the user why the command came to nothing.
/// A fixed text needs no memory; it goes straight to the connection, since a catch_tell would need some.
void tell_user_of_shortage()
{
    if (interactive* const user = connection_of(if_alive(acting.active_user)))
        send_to_connection(*user, "Out of memory. Your command could not be finished.\n");
}

void stop_failed_heart_beat(object& ob, const error_report& report)
{
    set_heart_beat(ob, false);
    write_debug_log("Heart beat in %s turned off.\n", ob.c_name());
    push_value(new_object_value(&ob));
    const svalue* const answer = tell_master_of_error("heart_beat_error", 1, report);
    if (answer && answer->is_true() && !ob.destructed())
        set_heart_beat(ob, true);
}

} // namespace

void report_top_level_error(const error_report& report)
{
    if (report.object_name && report.program_was_running && errors.nested_count < max_nested_errors)
        record_wizard_error(report.where.file, '*' + report.message, report.where.line);
    if (report.beating_object && !lookup_object_name_counted(*report.beating_object))
        report_destroyed_object(*report.beating_object);
    if (!master_can_hear_of(report)) {
        if (memory.exhausted)
            tell_user_of_shortage();
        return;
    }

    reset_eval_cost(wrapping_subtract(evaluation.cost, ticks_for_report));
    const scope_exit take_back{[] { reset_eval_cost(wrapping_add(evaluation.cost, ticks_for_report)); }};
    tell_master_of_error("runtime_error", 0, report);
    if (heart_beats.beating)
        stop_failed_heart_beat(*std::exchange(heart_beats.beating, nullptr), report);
}

} // namespace corvane
