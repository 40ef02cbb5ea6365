// What is known of a run-time error once the frames that led to it are gone, and how the master learns of it.
#pragma once

#include "interpreter/call_trace.h"
#include "values/svalue.h"

#include <optional>

namespace corvane {

struct error_report {
    std::string message;
    std::optional<std::string> object_name; ///< of the current object, if there was one; only then is `where` set
    code_location where;
    bool program_was_running = false;
    std::optional<std::string> beating_object; ///< the name of an object whose heart_beat was among the callers
};

/// An error in the report of an error in the report of an error is only logged; one more ends the program.
inline constexpr int max_nested_errors = 3;

/// On its way from an error to the recovering apply that reports it.
inline error_report last_error_report;

/// Whether the master is to be told of the error being reported. Logs a failure of the master itself.
bool master_can_hear_of(const error_report& report);

/// Calls `function` in the master with the `pushed` topmost values, the message and, when they are known, file, object
/// name and line. The answer is that of apply_master_ob. Keeps the command giver.
svalue* tell_master_of_error(const char* function, int pushed, const error_report& report);

/// Tells the wizard and the master of an error that has ended a job, and stops the heart beat that caused it.
/// Defined by world/.
void report_top_level_error(const error_report& report);

} // namespace corvane
