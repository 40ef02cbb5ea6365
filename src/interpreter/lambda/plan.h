// What it takes to compile one expression of a lambda: a list of steps, some of which are its subexpressions.
#pragma once

#include "interpreter/efun_call.h"
#include "values/runtime_error.h"
#include "values/svalue.h"

#include <variant>
#include <vector>

namespace corvane {

/// For all the expressions of one lambda together.
inline constexpr int max_lambda_steps = 1 << 20;

/// For an expression that passes any of the limits that an endless one would pass.
[[noreturn]] inline void raise_lambda_too_deep()
{
    raise_runtime_error("Too deep recursion inside lambda()\n");
}

/// What the code of an expression is to leave on the stack.
enum class lambda_use : std::uint8_t {
    effect,    ///< nothing
    value,     ///< its value
    argument,  ///< its value, or a reference
    target,    ///< an lvalue; a symbol that is new becomes a local
    container, ///< an lvalue to something that is about to be indexed
};

namespace lambda_step {

struct expression {
    svalue source;
    lambda_use use;
    int temporaries = 0; ///< the values that enclosing expressions have on the stack meanwhile
    int depth = 0;
};

/// Holds no reference; the lambda's expression does.
struct constant {
    svalue value;
};

struct local_variable {
    shared_string name;
    lambda_use use;
};

struct label {
    int number;
};

struct jump {
    instruction branch; ///< one of the long forms
    label target;
};

using any = std::variant<expression, code_fragment, constant, local_variable, label, jump>;

} // namespace lambda_step

class lambda_plan {
public:
    /// Begins the steps of the next expression. Labels stay distinct from those of all earlier ones.
    void begin(const lambda_step::expression& whole)
    {
        steps_.clear();
        temporaries_ = whole.temporaries;
        depth_ = whole.depth + 1;
    }

    std::span<const lambda_step::any> steps() const { return steps_; }

    /// How many were added, for all expressions so far.
    int step_count() const { return step_count_; }

    void add(const lambda_step::any& step)
    {
        if (++step_count_ > max_lambda_steps)
            raise_lambda_too_deep();
        steps_.push_back(step);
    }

    /// A subexpression whose value, if it has one, is gone before the next begins.
    void evaluate(const svalue& source, lambda_use use = lambda_use::value)
    {
        add(lambda_step::expression{source, use, temporaries_, depth_});
    }

    /// Subexpressions whose values stay on the stack while the following ones are evaluated.
    void push(std::span<const svalue> sources, lambda_use use = lambda_use::value)
    {
        for (const svalue& source : sources) {
            evaluate(source, use);
            ++temporaries_;
        }
    }

    void push_constant(const svalue& value)
    {
        add(lambda_step::constant{value});
        ++temporaries_;
    }

    /// An assignment has used up the value that was pushed last.
    void forget_pushed() { --temporaries_; }

    /// For leaving the lambda from the middle of other expressions.
    void drop_temporaries()
    {
        for (; temporaries_ > 0; --temporaries_)
            emit(OP_POP_VALUE);
    }

    void emit(instruction operation, std::initializer_list<int> words = {}, std::initializer_list<int> bytes = {})
    {
        code_fragment code;
        code.add_instruction(operation);
        for (const int word : words)
            code.add_word(word);
        for (const int byte : bytes)
            code.add_byte(byte);
        add(code);
    }

    void emit_with_byte(instruction operation, int byte) { emit(operation, {}, {byte}); }

    lambda_step::label new_label() { return {label_count_++}; }
    void jump(instruction branch, lambda_step::label target) { add(lambda_step::jump{branch, target}); }

private:
    std::vector<lambda_step::any> steps_;
    int temporaries_ = 0;
    int depth_ = 0;
    int step_count_ = 0;
    int label_count_ = 0;
};

} // namespace corvane
