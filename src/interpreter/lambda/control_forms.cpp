// The operators that decide for themselves whether, when and how their operands are evaluated.
#include "interpreter/lambda/forms.h"
#include "values/array.h"
#include "values/runtime_error.h"

namespace corvane {
namespace {

/// For an operand that is the result of its form: a reference cannot pass through one.
lambda_use result_use(lambda_use use)
{
    // Only `argument` is narrowed. `effect` has to survive, or the last operand of a form run for
    // its effects would leave a value that nobody pops.
    return use == lambda_use::argument ? lambda_use::value : use;
}

void require_operands(lambda_operands operands, std::size_t fewest, const char* form)
{
    // The operands are counted while the plan is built, so a malformed form raises before any of
    // its own steps are added.
    if (operands.size() < fewest)
        raise_runtime_error("Missing argument(s) to #'%s\n", form);
}

void require_two_operands(lambda_operands operands, const char* form)
{
    if (operands.size() != 2)
        raise_runtime_error("Bad number of arguments to #'%s\n", form);
}

/// ({ #',, first, ..., result })
void plan_sequence(lambda_plan& plan, lambda_operands operands, lambda_use use)
{
    // Nothing has been emitted yet, so a wanted result becomes 0. plan_conditional relies on this
    // when no operand is left over, and plan_return when it has none.
    if (operands.empty())
        return settle_result(plan, false, use);
    // With a single operand this range is empty and adds no step.
    plan.evaluate(operands.first(operands.size() - 1), lambda_use::effect);
    plan.evaluate(operands.back(), result_use(use));
}

/// ({ #'?, condition, result, condition, result, ..., otherwise }); without the last, the result is 0.
void plan_conditional(lambda_plan& plan, instruction skip_result, lambda_operands operands, lambda_use use)
{
    // All results meet at `end`, while each pair gets its own `next`. For ({ #'?, a, b, c }) the
    // steps are: a, skip to next, b, branch to end, next, c, end.
    const auto end = plan.new_label();
    for (; operands.size() >= 2; operands = operands.subspan(2)) {
        const auto next = plan.new_label();
        plan.evaluate(operands[0]);
        // The branch takes the condition off the stack on both ways, so the result and the next
        // condition start from the same height.
        plan.jump(skip_result, next);
        plan.evaluate(operands[1], result_use(use));
        plan.jump(OP_LBRANCH, end);
        plan.add(next);
    }
    // At most one operand is left here. This step is needed even without one, because every way to
    // `end` must leave the same number of values.
    plan_sequence(plan, operands, use);
    plan.add(end);
}

/// ({ #'&&, operand, ... }): the first operand that decides is the result, or else the last.
void plan_short_circuit(lambda_plan& plan, instruction decides, lambda_operands operands, lambda_use use)
{
    // Without operands the result is the one that decides nothing: 1 for the form that stops at
    // zero, 0 for the other.
    if (operands.empty())
        return plan.evaluate(int_value(decides == OP_LBRANCH_WHEN_ZERO ? 1 : 0), use);
    // The branch consumes what it tests, so a wanted value is tested as a copy. In ({ #'||, 7, x
    // }) the stack holds 7 7, the branch takes one, and the other 7 is the result at `end`.
    const bool keeps_value = use != lambda_use::effect;
    const auto end = plan.new_label();
    for (const svalue& operand : operands.first(operands.size() - 1)) {
        plan.evaluate(operand);
        if (keeps_value)
            plan.emit(OP_DUP);
        plan.jump(decides, end);
        // This operand did not decide, so its remaining copy has to go before the next one is
        // evaluated.
        if (keeps_value)
            plan.emit(OP_POP_VALUE);
    }
    // The last operand is not tested, since its value is the result either way. Under `effect` no
    // way to `end` leaves anything.
    plan.evaluate(operands.back(), result_use(use));
    plan.add(end);
}

/// ({ #'while, condition, result, body... })
void plan_while(lambda_plan& plan, lambda_operands operands, lambda_use use)
{
    // Only the condition and the result are required; the body may be empty.
    require_operands(operands, 2, "while");
    const auto test = plan.new_label();
    const auto end = plan.new_label();
    plan.add(test);
    plan.evaluate(operands[0]);
    plan.jump(OP_LBRANCH_WHEN_ZERO, end);
    // The body stands behind the result in the source but runs before it. Its values are dropped
    // each time round, so the stack does not grow with the loop.
    plan.evaluate(operands.subspan(2), lambda_use::effect);
    plan.jump(OP_LBRANCH, test);
    plan.add(end);
    // Evaluated once, after the condition has turned zero.
    plan.evaluate(operands[1], result_use(use));
}

/// ({ #'do, body..., condition, result })
void plan_do(lambda_plan& plan, lambda_operands operands, lambda_use use)
{
    require_operands(operands, 2, "do");
    // The last two operands are not part of the body. With four operands the body is 0 and 1, the
    // condition is 2 and the result is 3.
    const std::size_t body_size = operands.size() - 2;
    const auto body = plan.new_label();
    plan.add(body);
    plan.evaluate(operands.first(body_size), lambda_use::effect);
    plan.evaluate(operands[body_size]);
    // The test follows the body, so the body runs at least once.
    plan.jump(OP_LBRANCH_WHEN_NON_ZERO, body);
    plan.evaluate(operands.back(), result_use(use));
}

/// OP_RETURN also releases what the expressions around it have left on the stack.
void plan_return(lambda_plan& plan, lambda_operands operands)
{
    if (operands.size() > 1)
        raise_runtime_error("Too many arguments to #'return\n");
    // The use of the form plays no part: control does not come back behind OP_RETURN, so a value
    // is always produced and nothing is settled.
    plan_sequence(plan, operands, lambda_use::value);
    plan.emit(OP_RETURN);
}

/// `pair` is the lvalue and the value.
void plan_store(lambda_plan& plan, instruction store, lambda_operands pair)
{
    // The value goes first because the store instructions expect the lvalue on top. Side effects
    // in the value therefore happen before those in the indices of the lvalue.
    plan.evaluate(pair.back());
    plan.evaluate(pair.front(), lambda_use::target);
    plan.emit(store);
}

/// ({ #'=, lvalue, value, lvalue, value, ... }): the last value is the result.
void plan_assignments(lambda_plan& plan, lambda_operands operands, lambda_use use)
{
    if (operands.empty() || operands.size() % 2 != 0)
        raise_runtime_error("Missing value in assignment\n");
    for (; !operands.empty(); operands = operands.subspan(2)) {
        // Only the last pair may leave its value. ({ #'=, a, 1, b, 2 }) used as a value becomes
        // OP_VOID_ASSIGN for a and OP_ASSIGN for b, which leaves 2. The choice of instruction
        // already fits `use`, so there is nothing to settle.
        const bool is_result = operands.size() == 2 && use != lambda_use::effect;
        plan_store(plan, is_result ? OP_ASSIGN : OP_VOID_ASSIGN, operands.first(2));
    }
}

void plan_compound_assignment(lambda_plan& plan, instruction form, lambda_operands operands, lambda_use use)
{
    require_two_operands(operands, instruction_name(form));
    // Of these operators only += is given an instruction that leaves nothing. The others leave
    // their result, and settle_result pops it when it is not wanted.
    const bool has_void_form = form == OP_ADD_EQ && use == lambda_use::effect;
    plan_store(plan, has_void_form ? OP_VOID_ADD_EQ : form, operands);
    settle_result(plan, !has_void_form, use);
}

/// With one operand a reference, with more the bitwise and of them all.
void plan_ampersand(lambda_plan& plan, lambda_operands operands, lambda_use use)
{
    require_operands(operands, 1, "&");
    if (operands.size() == 1) {
        // A reference makes sense only as an argument of a call, so every other use raises,
        // `effect` included.
        if (use != lambda_use::argument)
            raise_runtime_error("Reference value in bad position\n");
        return plan.evaluate(operands[0], lambda_use::target);
    }
    plan.evaluate(operands[0]);
    // Folds from the left with one OP_AND per further operand: 12, 10, 9 gives 12 & 10 = 8, then 8
    // & 9 = 8.
    for (const svalue& operand : operands.subspan(1)) {
        plan.evaluate(operand);
        plan.emit(OP_AND);
    }
    settle_result(plan, true, use);
}

void plan_not(lambda_plan& plan, lambda_operands operands)
{
    if (operands.size() != 1)
        raise_runtime_error("Wrong number of arguments to #'!\n");
    plan.evaluate(operands);
    plan.emit(OP_NOT);
}

/// ({ #'sscanf, text, format, lvalue... })
void plan_sscanf(lambda_plan& plan, lambda_operands operands)
{
    require_operands(operands, 2, "sscanf");
    // The count includes text and format and has to fit the single byte behind the instruction.
    if (operands.size() > max_counted_arguments)
        raise_runtime_error("Too many arguments to #'sscanf\n");
    plan.evaluate(operands.first(2));
    plan.evaluate(operands.subspan(2), lambda_use::target);
    plan.emit_with_byte(OP_SSCANF, static_cast<int>(operands.size()));
}

void plan_array(lambda_plan& plan, lambda_operands items)
{
    plan.evaluate(items);
    plan.emit(OP_AGGREGATE, {static_cast<int>(items.size())});
}

/// ({ #'([, ({ key, value... }), ... })
void plan_mapping(lambda_plan& plan, lambda_operands entries)
{
    // The number of values per key, which every entry must share. The 1 stands only when there are
    // no entries; ({ key }) gives 0 and ({ key, a, b }) gives 2.
    int width = 1;
    for (const svalue& entry : entries) {
        if (entry.type != T_ARRAY || entry.as_array().size == 0)
            raise_runtime_error("Bad argument to #'([\n");
        // The address tells the first entry, which sets the width that the later ones are compared
        // with.
        if (&entry == entries.data())
            width = entry.as_array().size - 1;
        if (entry.as_array().size - 1 != width)
            raise_runtime_error("#'([ : Inconsistent value count.\n");
        // Key and values go onto the stack flat. Two entries with two values each push six items,
        // and the instruction gets the words 2 and 2.
        plan.evaluate(entry.as_array().items());
    }
    plan.emit(OP_M_AGGREGATE, {static_cast<int>(entries.size()), width});
}

/// ({ #'[<.., container, count }): the last `count` items.
void plan_tail(lambda_plan& plan, lambda_operands operands)
{
    require_two_operands(operands, "[<..");
    plan.evaluate(operands);
    // A count of 3 becomes the index -3, with the container still beneath it.
    plan.emit(OP_NEGATE);
    plan.emit(OP_EXTRACT2);
}

/// The forms that leave a value whether it is wanted or not.
bool plan_value_form(lambda_plan& plan, instruction form, lambda_operands operands)
{
    // These planners ignore `use`, so the caller has to settle the value. Returning false adds no
    // step.
    switch (form) {
    case OP_NOT:
        plan_not(plan, operands);
        return true;
    case OP_SSCANF:
        plan_sscanf(plan, operands);
        return true;
    case OP_AGGREGATE:
        plan_array(plan, operands);
        return true;
    case OP_M_CAGGREGATE:
        plan_mapping(plan, operands);
        return true;
    case OP_EXTRACT_LVALUE:
        plan_tail(plan, operands);
        return true;
    default:
        return false;
    }
}

} // namespace

bool plan_control_form(lambda_plan& plan, instruction form, lambda_operands operands, lambda_use use)
{
    // `form` is the instruction that the operator's closure carries and serves here only as its
    // name: the short branches are replaced by long ones. The compound assignments are recognised
    // as a range, so their numbers must stay together. When false is returned the plan is
    // unchanged, and plan_instruction can treat the form as an ordinary call.
    if (form == OP_POP_VALUE)
        plan_sequence(plan, operands, use);
    else if (form == OP_BRANCH_WHEN_ZERO)
        plan_conditional(plan, OP_LBRANCH_WHEN_ZERO, operands, use);
    else if (form == OP_BRANCH_WHEN_NON_ZERO)
        plan_conditional(plan, OP_LBRANCH_WHEN_NON_ZERO, operands, use);
    else if (form == OP_LAND)
        plan_short_circuit(plan, OP_LBRANCH_WHEN_ZERO, operands, use);
    else if (form == OP_LOR)
        plan_short_circuit(plan, OP_LBRANCH_WHEN_NON_ZERO, operands, use);
    else if (form == OP_BBRANCH_WHEN_ZERO)
        plan_while(plan, operands, use);
    else if (form == OP_BBRANCH_WHEN_NON_ZERO)
        plan_do(plan, operands, use);
    else if (form == OP_RETURN)
        plan_return(plan, operands);
    else if (form == OP_ASSIGN)
        plan_assignments(plan, operands, use);
    else if (form >= OP_ADD_EQ && form <= OP_RSH_EQ)
        plan_compound_assignment(plan, form, operands, use);
    else if (form == OP_AND)
        plan_ampersand(plan, operands, use);
    else if (plan_value_form(plan, form, operands))
        settle_result(plan, true, use);
    else
        return false;
    return true;
}

} // namespace corvane
