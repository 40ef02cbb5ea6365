// What each instruction reads from the code behind it, and what it does to the
// value stack, as the instruction list declares it.
//
// The machine does not look here: each instruction of the loop reads its own
// operands. This is for whoever walks byte code from outside and must step over
// operands, follow jumps and count values without running anything. Values are
// counted above the locals of the running function: a function's code starts
// with none there, a return finds exactly its one result, and wherever two paths
// meet they agree on the count.
#pragma once

#include "compiler/instructions.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace corvane {

/// The operands behind an instruction, and where control goes from it. Offsets are counted in bytes of code.
enum class operand_format : std::uint8_t {
    none,
    u8,                      ///< an index or a small number
    u16,                     ///< an index or a closure number
    i32,                     ///< a number
    float_parts,             ///< a 32-bit mantissa, then a 16-bit exponent
    symbol,                  ///< a 16-bit string index, then a byte with the number of quotes
    count,                   ///< a byte with the number of values that it takes
    elements,                ///< a 16-bit number of values that it takes
    pairs,                   ///< a 16-bit number of keys, then a 16-bit number of values for each
    short_pairs,             ///< as pairs, with a byte for each number
    call,                    ///< a 16-bit function index, then a byte with the number of arguments
    inherited_call,          ///< 16-bit inherit and function indices, then a byte with the number of arguments
    simul_efun_call,         ///< a byte with the index, and one with the number of arguments when that varies
    jump,                    ///< a byte: how far forward from the byte behind it
    branch,                  ///< as jump, when the value that it takes is 0, or not 0
    back_branch,             ///< a byte: how far back from the byte itself
    long_jump,               ///< a signed 16-bit distance from the operand
    long_branch,             ///< as long_jump, on the value that it takes
    short_circuit,           ///< as branch, but the value that decides stays on the stack when it jumps
    switch_table,            ///< a flag byte, then 16-bit offsets of the case table, its end and the default
    catch_body,              ///< a byte: how far forward from the byte behind it the code after the catch is
    end_of_catch,            ///< goes on after the innermost catch
    leave_switch,            ///< goes on behind the innermost switch
    leave_switch_and_jump,   ///< leaves one switch, then jumps a 16-bit distance forward from the operand
    leave_switches_and_jump, ///< a byte n, then leaves n + 1 switches and jumps as the last
    absolute_jump,           ///< a 16-bit offset from the start of the program's code
    escape,                  ///< a byte: the code of the instruction, less first_escaped_instruction
    lambda_constant,         ///< a byte: the index of one of a lambda's constants
    wide_lambda_constant,    ///< a 16-bit index, written high byte first, unlike all other operands
    returns,                 ///< leaves the function with what it takes
    never_emitted,           ///< no compiler writes it
};

namespace instruction_shape_columns {

/// As values taken: as many as the operands say.
inline constexpr int counted = -1;

/// As values left: it does not come back, but raises an error.
inline constexpr int never = -2;

using enum operand_format;

} // namespace instruction_shape_columns

struct instruction_shape {
    operand_format format = operand_format::never_emitted;
    std::int8_t takes = 0;  ///< or counted
    std::int8_t leaves = 0; ///< or never
};

/// By instruction code. Codes that no row has are never_emitted.
inline constexpr std::array<instruction_shape, instruction_count> instruction_shapes = [] {
    using namespace instruction_numbering;
    using namespace instruction_shape_columns;
    std::array<instruction_shape, instruction_count> shapes{};
    const auto enter = [&](instruction code, bool exists, instruction_shape shape) {
        if (exists)
            shapes.at(code) = shape;
    };
#define INLINE(id, name, arguments, mode, format, takes, leaves) enter(OP_##id, mode, {format, takes, leaves});
#define WORKER(id, name, arguments, takes, function, leaves)                                                           \
    enter(OP_##id, both, {(takes) == counted ? count : none, takes, leaves});
#define EFUN(id, name, fewest, most, last, result, types, mode)                                                        \
    enter(OP_##id, mode,                                                                                               \
          {(fewest) == (most) ? none : count, (fewest) == (most) ? (fewest) : counted,                                 \
           std::string_view{result} == "void" ? 0 : 1});
#include "compiler/instruction_list.def"
    return shapes;
}();

} // namespace corvane
