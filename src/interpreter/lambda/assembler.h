// Collects the code, constants and local variables of a lambda, and makes its record of them.
#pragma once

#include "interpreter/lambda/plan.h"
#include "values/closure_record.h"

namespace corvane {

class lambda_assembler {
public:
    /// Raises unless `arguments` are distinct symbols.
    explicit lambda_assembler(std::span<const svalue> arguments);

    void add(const code_fragment& code);
    void add(const lambda_step::constant& constant);
    void add(const lambda_step::local_variable& variable);
    void add(const lambda_step::label& label);
    void add(const lambda_step::jump& jump);

    /// An unbound lambda with one reference, and references of its own to its constants.
    [[nodiscard]] svalue finish();

private:
    struct pending_jump {
        int operand_position;
        lambda_step::label target;
    };

    void add_local(shared_string name);
    void resolve_jumps();

    std::vector<code_byte> code_;
    std::vector<svalue> constants_;
    std::vector<shared_string> locals_; ///< the arguments first
    std::size_t argument_count_;
    std::vector<int> label_positions_;
    std::vector<pending_jump> jumps_;
};

} // namespace corvane
