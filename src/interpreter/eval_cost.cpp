#include "interpreter/eval_cost.h"

#include "interpreter/error_context.h"
#include "values/bulk_work.h"
#include "values/runtime_error.h"
#include "values/scoped_value.h"

#include <cstdio>

namespace corvane {

void spend_ticks(std::size_t ticks)
{
    evaluation.cost = wrapping_add(evaluation.cost, static_cast<std::int32_t>(ticks));
}

void stop_long_evaluation()
{
    std::printf("eval_cost too big %d\n", wrapping_subtract(evaluation.cost, evaluation.initial_cost));
    charge_eval_cost();
    // Where the job ends with this error, the master gets a full budget to hear of it. The job's own stays spent:
    // the next call_out of the same user goes on from it.
    const scope_exit stay_spent{[spent = evaluation.cost] { reset_eval_cost(spent); }};
    const error_context_kind context = error_context::innermost_kind();
    if (context == ERROR_CONTEXT_NONE || context == ERROR_CONTEXT_TOP_LEVEL)
        reset_eval_cost();
    raise_runtime_error("Too long evaluation. Execution aborted.\n");
}

} // namespace corvane
