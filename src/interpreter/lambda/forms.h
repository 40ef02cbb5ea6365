// What the expressions of a lambda mean, one level at a time.
#pragma once

#include "interpreter/lambda/plan.h"
#include "values/object_record.h"

namespace corvane {

/// The items of a call behind its function.
using lambda_operands = std::span<const svalue>;

/// Adds the steps of `source` to the plan. The functions and variables of `ob`, which may be null, are named directly.
void plan_expression(lambda_plan& plan, const svalue& source, lambda_use use, const object* ob);

/// Adds the steps of an operator that does not simply take the values of its operands. False when it is none of those.
bool plan_control_form(lambda_plan& plan, instruction form, lambda_operands operands, lambda_use use);

/// Ends a form whose code has or has not left a value, as `use` wants it.
void settle_result(lambda_plan& plan, bool has_value, lambda_use use);

} // namespace corvane
