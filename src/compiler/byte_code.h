// How operands lie in the byte code: unaligned, and little-endian but for one.
// The 16-bit index of a lambda's constant behind OP_LAMBDA_CONSTANT is written
// high byte first.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace corvane {

using code_byte = std::uint8_t;

static_assert(std::endian::native == std::endian::little);

template <typename T>
T read_operand(const code_byte* position)
{
    T operand;
    std::memcpy(&operand, position, sizeof operand);
    return operand;
}

template <typename T>
void write_operand(code_byte* position, T operand)
{
    std::memcpy(position, &operand, sizeof operand);
}

// The operand of OP_CLOSURE: one of these plus an index. Below the first, it is a function's index.
inline constexpr int closure_literal_variable = 0xe800;
inline constexpr int closure_literal_efun = 0xf000;
inline constexpr int closure_literal_simul_efun = 0xf800;

/// The operands of OP_SWITCH. All offsets, those in the table too, count from the flag byte.
namespace switch_layout {

inline constexpr int table_offset = 1;
inline constexpr int end_offset = 3;
inline constexpr int default_offset = 5;
inline constexpr int size = 7;

/// The high half of the flag byte in a switch on numbers.
inline constexpr code_byte numeric_flag = 0xf0;

/// An entry of the table is a 32-bit key and a 16-bit offset; they are sorted by key, as signed numbers.
inline constexpr int entry_size = 6;
inline constexpr int entry_target = 4;

/// The offset of an entry that opens a range. The next entry has the range's last key and its real offset.
inline constexpr int opens_range = 1;

/// The keys of a switch on strings are the offsets of shared strings, and none of those is 0.
inline constexpr std::int32_t zero_key = 0;

} // namespace switch_layout

} // namespace corvane
