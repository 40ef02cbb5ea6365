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

    void evaluate(const svalue& source, lambda_use use = lambda_use::value)
    {
        add(lambda_step::expression{source, use, depth_});
    }

    void evaluate(std::span<const svalue> sources, lambda_use use = lambda_use::value)
    {
        for (const svalue& source : sources)
            evaluate(source, use);
    }

    void push_constant(const svalue& value) { add(lambda_step::constant{value}); }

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
    int depth_ = 0;
    int step_count_ = 0;
    int label_count_ = 0;
};

} // namespace corvane
