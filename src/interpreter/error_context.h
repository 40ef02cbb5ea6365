// Recovery points. Where an error goes, and how it is reported on the way, depends on the innermost one.
//
// Whoever makes a context also catches error_jump, in the same scope, and puts the stacks in order.
#pragma once

#include "values/svalue.h"

namespace corvane {

/// What raise_runtime_error and the efun throw throw, after all reporting is done.
struct error_jump {};

enum error_context_kind {
    ERROR_CONTEXT_NONE,             ///< nobody recovers: the program ends after the report
    ERROR_CONTEXT_TOP_LEVEL,        ///< full report; both stacks are emptied, so no VXC frame may lie below
    ERROR_CONTEXT_RECOVERING_APPLY, ///< short report; the apply tells the master and gives no answer
    ERROR_CONTEXT_CATCH,            ///< no report; the message becomes errors.caught_value
};

class error_context;

/// Where an error goes, and what is known of those on their way. reset_interpreter_state() gives it its first value
/// again.
struct error_recovery {
    const error_context* innermost_context = nullptr;

    /// How many errors are being reported at once.
    int nested_count = 0;

    /// On its way from an error or a throw to the catch that takes it over.
    svalue caught_value{};
};
inline error_recovery errors;

class error_context {
public:
    explicit error_context(error_context_kind kind) : kind_{kind}, outer_{std::exchange(errors.innermost_context, this)}
    {
    }
    error_context(const error_context&) = delete;
    error_context& operator=(const error_context&) = delete;
    ~error_context() { errors.innermost_context = outer_; }

    static error_context_kind innermost_kind()
    {
        return errors.innermost_context ? errors.innermost_context->kind_ : ERROR_CONTEXT_NONE;
    }

private:
    error_context_kind kind_;
    const error_context* outer_;
};

/// Runs `job` under a top-level recovery point, where no VXC code is running. False when an error ended it: the error
/// has been reported and the stacks are empty, but the current object and the command giver are what it left.
template <typename Job>
bool run_top_level_job(const Job& job)
{
    const error_context context{ERROR_CONTEXT_TOP_LEVEL};
    try {
        job();
        return true;
    } catch (const error_jump&) {
        return false;
    }
}

/// Runs `work`, which runs no VXC code. False when it raised an error, which then goes unreported.
template <typename Work>
bool run_and_drop_error(const Work& work)
{
    const error_context context{ERROR_CONTEXT_CATCH};
    try {
        work();
        return true;
    } catch (const error_jump&) {
        release_value(take_value(errors.caught_value));
        return false;
    }
}

/// Raises an error whose message is `text`, as it stands.
[[noreturn, gnu::cold]] void raise_error_text(std::string_view text);

/// Forgets the message of the last error, and that a fatal one was being reported; for reset_interpreter_state().
void reset_raised_errors();

} // namespace corvane
