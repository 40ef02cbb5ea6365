/*
 * Compiles an expression without recursion, using a stack of steps. An expression step taken from
 * the stack is planned one level deep and the resulting steps go back on it; other steps are
 * passed to the assembler. The closure comes out unbound and is tied to the object, if there is
 * one, only once compiling has succeeded, so an error leaves no reference behind.
 */
#include "interpreter/lambda/compiler.h"

#include "interpreter/apply.h"
#include "interpreter/eval_cost.h"
#include "interpreter/lambda/assembler.h"
#include "interpreter/lambda/forms.h"
#include "values/scoped_value.h"

namespace corvane {
namespace {

constexpr int max_nesting = 0x10000;

/// Ordinary lambdas cost nothing extra, but a loop that compiles huge ones meets the evaluation limit in good time.
constexpr int steps_per_tick = 256;

class lambda_compiler {
public:
    lambda_compiler(std::span<const svalue> arguments, const object* ob) : assembler_{arguments}, object_{ob} {}

    svalue compile(const svalue& expression)
    {
        // Runs on errors too, so a failed compilation is also charged; 600 steps cost 2 ticks.
        const scope_exit charge{
            [this] { evaluation.cost = wrapping_add(evaluation.cost, plan_.step_count() / steps_per_tick); }};
        plan_.begin({});
        plan_.evaluate(expression);
        plan_.emit(OP_RETURN);
        schedule_plan();
        while (!agenda_.empty()) {
            // Copied, because taking an expression adds to the agenda and may move its storage.
            const lambda_step::any step = agenda_.back();
            agenda_.pop_back();
            std::visit([this](const auto& next) { take(next); }, step);
        }
        return assembler_.finish();
    }

private:
    void take(const lambda_step::expression& expression)
    {
        if (expression.depth > max_nesting)
            raise_lambda_too_deep();
        plan_.begin(expression);
        plan_expression(plan_, expression.source, expression.use, object_);
        schedule_plan();
    }

    void take(const auto& step) { assembler_.add(step); }

    void schedule_plan()
    {
        // Pushed in reverse, so that the first step is taken first and its whole expansion is
        // finished before the next one starts.
        const auto steps = plan_.steps();
        agenda_.insert(agenda_.end(), steps.rbegin(), steps.rend());
    }

    lambda_assembler assembler_;
    const object* object_;
    lambda_plan plan_;
    std::vector<lambda_step::any> agenda_; ///< the next step is the last
};

} // namespace

svalue compile_lambda(array& arguments, const svalue& expression, object* ob)
{
    if (ob)
        loaded_program(*ob);
    svalue closure = lambda_compiler{arguments.items(), ob}.compile(expression);
    if (ob) {
        closure.as<lambda_record>().ob = &reference_object(*ob);
        closure.subtype = CLOSURE_KIND_LAMBDA;
    }
    return closure;
}

} // namespace corvane
