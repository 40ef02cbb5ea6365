/*
 * Turns one expression of a lambda into steps of a plan. plan_expression sorts it by shape and by
 * the use made of it: a symbol becomes a local variable, a wanted lvalue goes to plan_lvalue, an
 * array is a call, and the rest are constants. Operands are not descended into but added as
 * expression steps of their own, so nesting costs no recursion here. Calls are divided by the kind
 * of their closure, and instructions are offered to plan_control_form before they are treated as
 * plain calls. settle_result then makes up the difference between what the code leaves on the
 * stack and what the use asks for.
 */
#include "interpreter/lambda/forms.h"

#include "compiler/simul_efuns.h"
#include "interpreter/closure.h"
#include "values/array.h"
#include "values/runtime_error.h"

#include <algorithm>

namespace corvane {
namespace {

// The largest operand that fits the single byte behind an instruction.
constexpr int max_byte = 255;

/// How an instruction that reads a part of a container is written when the part is to be changed.
struct selector {
    instruction reads;
    // The operands behind the container; together with `reads` it identifies the row.
    int index_count;
    instruction of_lvalue; ///< takes the indices, then the container's lvalue
    instruction of_value;  ///< takes the container, then the indices; ranges have no such form
};

// OP_INDEX stands here twice and is told apart by its number of indices. OP_NONE marks a missing
// form. A range has only the form for an lvalue, so its container must be one itself.
constexpr selector selectors[] = {
    {OP_INDEX, 1, OP_INDEX_LVALUE, OP_PUSH_INDEXED_LVALUE},
    {OP_RINDEX, 1, OP_RINDEX_LVALUE, OP_PUSH_RINDEXED_LVALUE},
    {OP_INDEX, 2, OP_NONE, OP_PUSH_INDEXED_MAP_LVALUE},
    {OP_MAP_INDEX, 2, OP_NONE, OP_PUSH_INDEXED_MAP_LVALUE},
    {OP_RANGE, 2, OP_RANGE_LVALUE, OP_NONE},
    {OP_NR_RANGE, 2, OP_NR_RANGE_LVALUE, OP_NONE},
    {OP_RN_RANGE, 2, OP_RN_RANGE_LVALUE, OP_NONE},
    {OP_RR_RANGE, 2, OP_RR_RANGE_LVALUE, OP_NONE},
    {OP_EXTRACT2, 1, OP_EXTRACT_LVALUE, OP_NONE},
    {OP_EXTRACT_LVALUE, 1, OP_RR_RANGE_LVALUE, OP_NONE},
};

bool is_variable_name(const svalue& source)
{
    // The subtype counts the quotes. A symbol with more than one is a constant, from which
    // plan_constant takes one off.
    return source.type == T_SYMBOL && source.subtype == 1;
}

bool is_instruction_closure(const svalue& source)
{
    // Relies on the numbering of the kinds: those that name an instruction lie below the
    // simul_efuns.
    return source.type == T_CLOSURE && source.subtype < CLOSURE_KIND_SIMUL_EFUN;
}

bool belongs_to(const svalue& closure, closure_kind kind, const object* ob)
{
    // The kind is compared first, so closure_object is asked only about closures of the wanted
    // kind.
    return closure.type == T_CLOSURE && closure.subtype == kind && closure_object(closure) == ob;
}

int variable_operand(const svalue& closure)
{
    const int index = closure.as<lfun_closure_record>().index;
    // From 256 on the index would not fit the operand byte, so it raises instead of being cut
    // short.
    if (index > max_byte)
        raise_runtime_error("Variable not inherited\n");
    return index;
}

/// The closure, when `source` is a variable closure of `ob` or a call of one.
const svalue* own_variable(const svalue& source, const object* ob)
{
    // The closure alone and a call of it without arguments mean the same variable. The pointer
    // returned leads into `source`; nothing is copied.
    const bool is_call = source.type == T_ARRAY && source.as_array().size == 1;
    const svalue& closure = is_call ? source.as_array()[0] : source;
    return belongs_to(closure, CLOSURE_KIND_VARIABLE, ob) ? &closure : nullptr;
}

const selector* selector_of(const svalue& source)
{
    if (source.type != T_ARRAY || source.as_array().size == 0 || !is_instruction_closure(source.as_array()[0]))
        return nullptr;
    array& call = source.as_array();
    const auto* const found = std::find_if(std::begin(selectors), std::end(selectors), [&](const selector& row) {
        // The size also counts the closure and the container. ({ #'[, a, 3 }) has size 3 and so
        // one index, while size 4 finds the row with two. Any other count finds none.
        return row.reads == closure_instruction(call[0]) && row.index_count == call.size - 2;
    });
    return found != std::end(selectors) ? found : nullptr;
}

bool can_be_changed_in_place(const svalue& container, const object* ob)
{
    // An indexed item can be changed where it is, and so can a variable. A range as container
    // cannot, nor can the result of a call.
    const selector* const part = selector_of(container);
    return part ? part->of_value != OP_NONE : is_variable_name(container) || own_variable(container, ob);
}

[[noreturn]] void raise_illegal_lvalue()
{
    raise_runtime_error("Illegal lvalue\n");
}

void plan_part_lvalue(lambda_plan& plan, const selector& part, lambda_operands operands, const object* ob)
{
    // The preferred way: the indices go first and the container's lvalue on top, as the of_lvalue
    // instructions take them. operands[0] exists because selector_of has matched the count.
    if (part.of_lvalue != OP_NONE && can_be_changed_in_place(operands[0], ob)) {
        plan.evaluate(operands.subspan(1));
        if (part.reads == OP_EXTRACT_LVALUE)
            plan.emit(OP_CONST1); // [<n..] is [<n..<1]
        plan.evaluate(operands[0], lambda_use::container);
        plan.emit(part.of_lvalue);
    } else if (part.of_value != OP_NONE) {
        // The container is only a value here, such as the result of a call, so it is evaluated
        // like any operand and comes before its indices.
        plan.evaluate(operands);
        plan.emit(part.of_value);
    } else {
        raise_illegal_lvalue();
    }
}

void plan_lvalue(lambda_plan& plan, const svalue& source, const object* ob)
{
    // Symbols do not get here, since plan_expression has already made local variables of them.
    if (const svalue* const variable = own_variable(source, ob))
        plan.emit_with_byte(OP_PUSH_IDENTIFIER_LVALUE, variable_operand(*variable));
    else if (const selector* const part = selector_of(source))
        plan_part_lvalue(plan, *part, source.as_array().items().subspan(1), ob);
    else
        raise_illegal_lvalue();
}

void plan_number(lambda_plan& plan, std::int32_t number)
{
    // The shortest code is chosen: 1 is a single instruction, 200 is OP_CLIT with 200, -5 is
    // OP_NCLIT with 5, and 256 becomes a constant. The range is tested before std::abs, which
    // therefore never meets the smallest integer.
    if (number == 0 || number == 1)
        plan.emit(number == 0 ? OP_CONST0 : OP_CONST1);
    else if (number >= -max_byte && number <= max_byte)
        plan.emit_with_byte(number > 0 ? OP_CLIT : OP_NCLIT, std::abs(number));
    else
        plan.push_constant(int_value(number));
}

// Taken by value, because removing a quote must not alter the source expression.
void plan_constant(lambda_plan& plan, svalue constant)
{
    // Evaluating takes off one quote: a symbol with two becomes one with a single quote, and an
    // array with one becomes a plain array below.
    if (constant.type == T_SYMBOL || constant.type == T_QUOTED_ARRAY)
        --constant.subtype;
    if (constant.type == T_QUOTED_ARRAY && constant.subtype == 0)
        constant.type = T_ARRAY;

    // What is not a number is pushed as it is, except that an object already destructed becomes 0.
    if (constant.type == T_INT)
        plan_number(plan, constant.payload);
    else
        plan.push_constant(is_destructed_object(constant) ? int_value(0) : constant);
}

/// Pushes the arguments of a call that has `leading` further ones, and returns the number of all.
int plan_arguments(lambda_plan& plan, lambda_operands arguments, int leading, const char* callee)
{
    // `leading` counts what the caller has pushed beneath the arguments, so the limit applies to
    // everything the count byte has to cover.
    const int count = leading + static_cast<int>(arguments.size());
    if (count > max_counted_arguments)
        raise_runtime_error("Too many arguments to %s closure\n", callee);
    plan.evaluate(arguments, lambda_use::argument);
    return count;
}

void plan_efun_call(lambda_plan& plan, instruction efun, lambda_operands arguments)
{
    const auto count = static_cast<int>(arguments.size());
    // Only efuns may receive references. The operands of other instructions are plain values.
    if (instruction_table[efun].is_efun)
        plan_arguments(plan, arguments, 0, "efun");
    else
        plan.evaluate(arguments);
    code_fragment code;
    // ({ #'[, m, key, 1 }) has three operands and means a column of a mapping, which is an
    // instruction of its own.
    add_efun_call(code, efun == OP_INDEX && count == 3 ? OP_MAP_INDEX : efun, count);
    plan.add(code);
}

void plan_simul_efun_call(lambda_plan& plan, int index, lambda_operands arguments)
{
    const simul_efun_entry& function = simul_efuns.simul_efun_table[index];
    if (std::ssize(arguments) > function.argument_count)
        raise_runtime_error("Too many arguments to simul_efun %s\n", function.name.c_str());

    // From this index on the function is called by name. File name and function name lie beneath
    // the arguments, hence the 2 leading ones.
    if (index >= direct_simul_efun_count) {
        plan.push_constant(shared_string_value(simul_efun_file_name()));
        plan.push_constant(shared_string_value(function.name));
        plan.emit_with_byte(OP_CALL_OTHER, plan_arguments(plan, arguments, 2, "efun"));
        return;
    }
    int count = plan_arguments(plan, arguments, 0, "efun");
    // The count follows the index only for varargs functions; the interpreter reads that second
    // byte under the same condition.
    if (function.is_varargs()) {
        plan.emit(OP_SIMUL_EFUN, {}, {index, count});
        return;
    }
    // Without a count in the code the declared number must be on the stack. A function with three
    // parameters called with one argument gets two zeros.
    for (; count < function.argument_count; ++count)
        plan.emit(OP_CONST0);
    plan.emit_with_byte(OP_SIMUL_EFUN, index);
}

void plan_lfun_call(lambda_plan& plan, const svalue& closure, lambda_operands arguments, const object* ob)
{
    const int index = closure.as<lfun_closure_record>().index;
    if (belongs_to(closure, CLOSURE_KIND_VARIABLE, ob)) {
        if (!arguments.empty())
            raise_runtime_error("Argument to variable\n");
        plan.emit_with_byte(OP_IDENTIFIER, variable_operand(closure));
    } else if (belongs_to(closure, CLOSURE_KIND_LFUN, ob) && index != lfun_closure_record::gone) {
        // plan_arguments runs while the operands of emit are worked out, so the argument steps
        // enter the plan before the call instruction. The calls with emit_with_byte depend on the
        // same order.
        plan.emit(OP_CALL_FUNCTION_BY_ADDRESS, {index}, {plan_arguments(plan, arguments, 0, "lfun")});
    } else {
        // The closure belongs to another object, or its function is gone, so it is called as a
        // value. It lies beneath its arguments and counts as one of them.
        plan.push_constant(closure);
        plan.emit_with_byte(OP_FUNCALL, plan_arguments(plan, arguments, 1, "lfun"));
    }
}

void plan_instruction(lambda_plan& plan, const svalue& closure, lambda_operands operands, lambda_use use)
{
    const instruction code = closure_instruction(closure);
    // False means that no step has been added, so the plain call below starts afresh.
    if (plan_control_form(plan, code, operands, use))
        return;
    // An operator that is no control form has no meaning here; only closures of the efun kind go
    // on.
    if (closure.subtype < CLOSURE_KIND_EFUN)
        raise_runtime_error("Unimplemented operator %s for lambda()\n", instruction_name(code));
    plan_efun_call(plan, code, operands);
    settle_result(plan, leaves_value(code), use);
}

void plan_call(lambda_plan& plan, array& call, lambda_use use, const object* ob)
{
    if (call.size == 0 || call[0].type != T_CLOSURE)
        raise_runtime_error("Missing function\n");
    const svalue& function = call[0];
    const lambda_operands arguments = call.items().subspan(1);
    if (is_instruction_closure(function))
        return plan_instruction(plan, function, arguments, use);

    // Instructions have been dealt with, so a closure without a record is a simul_efun, whose
    // subtype carries its index above the base of that kind.
    if (!has_closure_record(function))
        plan_simul_efun_call(plan, function.subtype - CLOSURE_KIND_SIMUL_EFUN, arguments);
    else if (function.subtype == CLOSURE_KIND_LFUN || function.subtype == CLOSURE_KIND_VARIABLE)
        plan_lfun_call(plan, function, arguments, ob);
    else
        raise_runtime_error("Unimplemented closure type for lambda()\n");
    // Each of the calls above leaves exactly one value.
    settle_result(plan, true, use);
}

} // namespace

void plan_expression(lambda_plan& plan, const svalue& source, lambda_use use, const object* ob)
{
    // Tested before the use, because the step carries the use along. The lvalue uses must then
    // precede the test for an array: ({ #'[, a, 1 }) is a call when read but a place when assigned
    // to.
    if (is_variable_name(source))
        plan.add(lambda_step::local_variable{source.as_shared(), use});
    else if (use == lambda_use::target || use == lambda_use::container)
        plan_lvalue(plan, source, ob);
    else if (source.type == T_ARRAY)
        plan_call(plan, source.as_array(), use, ob);
    else if (use != lambda_use::effect)
        plan_constant(plan, source);
}

void settle_result(lambda_plan& plan, bool has_value, lambda_use use)
{
    // Acts only on a mismatch: a value nobody wants is popped, and a missing one that is wanted
    // becomes 0.
    if (has_value != (use != lambda_use::effect))
        plan.emit(has_value ? OP_POP_VALUE : OP_CONST0);
}

} // namespace corvane
