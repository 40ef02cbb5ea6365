// The code that calls an efun on arguments that are already on the stack, for efun closures and for lambdas.
#pragma once

#include "compiler/byte_code.h"
#include "compiler/instructions.h"

namespace corvane {

/// The most arguments that the count byte of a call can announce.
inline constexpr int max_counted_arguments = 255;

/// A few instructions with their operands.
class code_fragment {
public:
    void add_byte(int byte) { bytes_[size_++] = static_cast<code_byte>(byte); }

    void add_word(int word)
    {
        add_byte(word);
        add_byte(word >> 8);
    }

    void add_instruction(instruction code)
    {
        if (code >= first_escaped_instruction)
            add_byte(OP_ESCAPE);
        add_byte(code % first_escaped_instruction);
    }

    std::span<const code_byte> bytes() const { return {bytes_.data(), size_}; }

private:
    std::array<code_byte, 7> bytes_{};
    std::uint8_t size_ = 0;
};

/// Adds at most four bytes, a default argument included. Raises when the efun does not take `argument_count` arguments.
void add_efun_call(code_fragment& code, instruction efun, int argument_count);

inline bool leaves_value(instruction efun)
{
    return instruction_table[efun].return_type != TYPE_VOID;
}

} // namespace corvane
