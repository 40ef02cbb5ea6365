// Reading a string without copying it.
//
// A malloced string has one owner, so pushing it means copying it, which makes
// s[i] in a loop cost the whole length of s. But mostly the copy is only looked
// at, a few instructions later, and nothing in between can touch the original.
// Then the stack may borrow the text instead.
#pragma once

#include "compiler/byte_code.h"
#include "compiler/instructions.h"

namespace corvane {

/// How many instructions a borrowed string may wait for its reader.
inline constexpr int max_borrowing_distance = 8;

/// What an instruction that stores nothing and runs no VXC code does to the stack: it replaces `operands` values
/// by one, which is none of them.
struct harmless_instruction {
    std::uint8_t length; ///< in bytes; 0 for any other instruction
    std::uint8_t operands;
};

inline constexpr auto harmless_instructions = [] {
    std::array<harmless_instruction, first_escaped_instruction> table{};
    for (const instruction code : {OP_CONST0, OP_CONST1})
        table[code] = {1, 0};
    for (const instruction code : {OP_CLIT, OP_NCLIT, OP_CSTRING0, OP_LOCAL, OP_IDENTIFIER,
                                   OP_PUSH_LOCAL_VARIABLE_LVALUE, OP_PUSH_IDENTIFIER_LVALUE})
        table[code] = {2, 0};
    for (const instruction code : {OP_STRLEN, OP_STRINGP, OP_NOT, OP_LOWER_CASE})
        table[code] = {1, 1};
    for (const instruction code :
         {OP_ADD, OP_SUBTRACT, OP_EQ, OP_NE, OP_LT, OP_GT, OP_LE, OP_GE, OP_INDEX, OP_RINDEX, OP_INDEX_LVALUE,
          OP_EXTRACT2, OP_EXPLODE, OP_IMPLODE, OP_MEMBER, OP_MEMBER_ARRAY, OP_REGEXP})
        table[code] = {1, 2};
    table[OP_RANGE] = {1, 3};
    return table;
}();

/// The same for the instructions behind the escape byte, by their second byte.
inline constexpr auto harmless_escaped_instructions = [] {
    std::array<harmless_instruction, first_escaped_instruction> table{};
    static_assert(OP_STRSTR >= first_escaped_instruction);
    table[OP_STRSTR - first_escaped_instruction] = {2, 3};
    return table;
}();

[[gnu::always_inline]] inline harmless_instruction harmlessness_of(const code_byte* code)
{
    return *code == OP_ESCAPE ? harmless_escaped_instructions[code[1]] : harmless_instructions[*code];
}

/// Whether the code at `next` is done with the string that is about to be pushed before anything can change it.
[[gnu::always_inline]] inline bool may_borrow_string(const code_byte* next)
{
    int values_above = 0;
    for (int distance = 0; distance < max_borrowing_distance; ++distance) {
        const harmless_instruction step = harmlessness_of(next);
        if (step.length == 0 || step.operands > values_above)
            return step.length != 0;
        // + and - on arrays and mappings may empty, clean or share what their operands hold.
        if (step.operands == 2 && (*next == OP_ADD || *next == OP_SUBTRACT))
            return false;
        values_above += 1 - step.operands;
        next += step.length;
    }
    return false;
}

} // namespace corvane
