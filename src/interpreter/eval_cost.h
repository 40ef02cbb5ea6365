// The evaluation limit. Every job starts with a budget of ticks, each instruction
// costs one, and the count runs upward from minus the budget: at 0 the job is stopped.
#pragma once

#include "values/object_record.h"
#include "values/wrapping.h"

namespace corvane {

/// The running job's count of ticks. reset_interpreter_state() gives it its first value again.
struct evaluation_limit {
    /// Minus the budget of a job; the option -E sets it.
    std::int32_t initial_cost = -100000;

    std::int32_t cost = initial_cost;

    /// What `cost` was when somebody was last charged.
    std::int32_t charged_cost = initial_cost;
};
inline evaluation_limit evaluation;

/// Starts a job, with a full budget unless it is given another count.
inline void reset_eval_cost(std::int32_t cost = evaluation.initial_cost)
{
    evaluation.cost = cost;
    evaluation.charged_cost = cost;
}

/// Raises the error of a job that has used up its budget.
[[noreturn]] void stop_long_evaluation();

/// Charges the ticks used since the last charge to the user of the current object.
inline void charge_eval_cost()
{
    if (this_job.current_object && this_job.current_object->uid) {
        std::int32_t& cost = this_job.current_object->uid->cost;
        cost = wrapping_add(cost, wrapping_subtract(evaluation.cost, evaluation.charged_cost));
    }
    evaluation.charged_cost = evaluation.cost;
}

} // namespace corvane
