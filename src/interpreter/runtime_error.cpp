// Raising errors (values/runtime_error.h). The report is made first, while the frames that led to the error
// still stand; the throw to the innermost recovery point comes last.
#include "values/runtime_error.h"

#include "interpreter/error_context.h"
#include "interpreter/error_report.h"
#include "interpreter/eval_cost.h"
#include "interpreter/interpreter_state.h"
#include "interpreter/machine.h"
#include "platform/terminal.h"
#include "values/error_format.h"
#include "values/messages.h"
#include "values/scoped_value.h"

#include <cstdio>
#include <cstdlib>

namespace corvane {
namespace {

constexpr std::size_t max_message_length = 1998;
constexpr const char* fault_names[max_nested_errors] = {"Double", "Triple", "Quadruple"};
constexpr const char* location_format = "program: %s, object: %s line %d\n";

/// What raising an error remembers for the next.
struct raised_error_memory {
    /// Kept so that an error in its report can quote it.
    std::string last_error_message;

    bool fatal_in_progress = false;
};
raised_error_memory raised;

/// Does not run the handlers of an orderly exit, which would trust the state that has just proved broken.
[[noreturn]] void end_abnormally()
{
    std::fflush(stdout);
    restore_terminal();
    std::_Exit(EXIT_FAILURE);
}

/// Nobody is there to recover, so the operator must learn why the program ends.
[[noreturn]] void end_without_recovery(const std::string& message)
{
    std::fflush(stdout);
    restore_terminal();
    std::fputs(message.c_str(), stderr);
    if (!message.ends_with('\n'))
        std::fputc('\n', stderr);
    end_abnormally();
}

svalue value_for_catch(const std::string& message)
{
    char* const text = copy_string('*' + message);
    return text ? malloced_string_value(text) : constant_string_value("*Out of memory\n");
}

/// Writes the message and the call trace, while the frames still stand.
error_report log_error(const std::string& message)
{
    error_report report;
    report.message = message;
    report.program_was_running = machine.current_program != nullptr;
    write_debug_log("%s", message.c_str());
    if (this_job.current_object) {
        report.object_name = this_job.current_object->name ? this_job.current_object->c_name() : "";
        report.where = current_line_and_file();
        write_debug_log(location_format, report.where.file.c_str(), report.object_name->c_str(), report.where.line);
    }
    if (const char* const beating_object = print_call_trace())
        report.beating_object = beating_object;
    std::fflush(stdout);
    return report;
}

void hand_to_recovering_apply(error_report report)
{
    std::printf("error in apply_master_ob: %s", report.message.c_str());
    if (report.object_name)
        std::printf(location_format, report.where.file.c_str(), report.object_name->c_str(), report.where.line);
    last_error_report = std::move(report);
}

void report_uncaught_error(const std::string& message)
{
    if (errors.nested_count > 0)
        write_debug_log("%s fault, last error was: %s", fault_names[errors.nested_count - 1],
                        raised.last_error_message.c_str());
    raised.last_error_message = message;

    const scoped_value reporting{errors.nested_count, errors.nested_count + 1};
    if (errors.nested_count > max_nested_errors)
        fatal_error("Too many simultaneous errors.\n");

    error_report report = log_error(message);
    if (error_context::innermost_kind() == ERROR_CONTEXT_RECOVERING_APPLY) {
        hand_to_recovering_apply(std::move(report));
    } else {
        reset_interpreter_stacks();
        report_top_level_error(report);
    }
}

} // namespace

void raise_error_text(std::string_view text)
{
    // The text may lie on the value stack, which the report empties.
    const std::string message{text.substr(0, max_message_length)};
    if (this_job.current_object)
        charge_eval_cost();

    if (error_context::innermost_kind() == ERROR_CONTEXT_CATCH)
        errors.caught_value = value_for_catch(message);
    else
        report_uncaught_error(message);

    if (error_context::innermost_kind() == ERROR_CONTEXT_NONE)
        end_without_recovery(message);
    throw error_jump{};
}

void raise_runtime_error(const char* format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    const std::string message = format_error_message(format, arguments);
    va_end(arguments);
    raise_error_text(message);
}

void reset_raised_errors()
{
    raised = {};
}

void fatal_error(const char* format, ...)
{
    if (std::exchange(raised.fatal_in_progress, true))
        end_abnormally();

    std::va_list arguments;
    va_start(arguments, format);
    std::string message = format_error_message(format, arguments);
    va_end(arguments);
    if (this_job.current_object && this_job.current_object->name)
        message.append("Current object was ").append(this_job.current_object->c_name()).append("\n");

    std::fflush(stdout);
    restore_terminal();
    std::fputs(message.c_str(), stderr);
    write_debug_log("%sDump of variables:\n", message.c_str());
    print_call_trace();
    end_abnormally();
}

} // namespace corvane
