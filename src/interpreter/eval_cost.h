// The evaluation limit. Every job starts with a budget of ticks, each instruction
// costs one, and the count runs upward from minus the budget: at 0 the job is stopped.
#pragma once

#include "values/object_record.h"
#include "values/wrapping.h"

namespace corvane {

/// Minus the budget of a job; the option -E sets it.
inline std::int32_t initial_eval_cost = -100000;

inline std::int32_t eval_cost = initial_eval_cost;

/// What eval_cost was when somebody was last charged.
inline std::int32_t charged_eval_cost = initial_eval_cost;

/// Starts a job, with a full budget unless it is given another count.
inline void reset_eval_cost(std::int32_t cost = initial_eval_cost)
{
    eval_cost = cost;
    charged_eval_cost = cost;
}

/// Raises the error of a job that has used up its budget.
[[noreturn]] void stop_long_evaluation();

/// Charges the ticks used since the last charge to the user of the current object.
inline void charge_eval_cost()
{
    if (this_job.current_object && this_job.current_object->uid) {
        std::int32_t& cost = this_job.current_object->uid->cost;
        cost = wrapping_add(cost, wrapping_subtract(eval_cost, charged_eval_cost));
    }
    charged_eval_cost = eval_cost;
}

} // namespace corvane
