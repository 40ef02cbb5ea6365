// The byte code of the file being compiled. Each byte carries the place in the
// source that it came from, and takes it along wherever it is moved.
//
// Positions count from the start of the code. Whoever inserts or moves code
// answers for the positions that are still held: see branches.h.
#pragma once

#include "compiler/line_numbers.h"

#include <vector>

namespace corvane {

inline constexpr int max_byte_operand = UINT8_MAX;
inline constexpr int max_short_operand = UINT16_MAX;

struct emitted_byte {
    code_byte value;
    source_position origin;
};

using code_fragment = std::vector<emitted_byte>;

/// The code of the file being compiled. reset_compiler_state() gives it its first value again.
struct byte_code_buffer {
    code_fragment code;

    /// The origin of whatever is emitted next.
    source_position emitting_position{};
};
inline byte_code_buffer code_buffer;

std::span<const emitted_byte> emitted_code();
int code_size();

// These append. Passing max_code_size stops the compile.

void emit_byte(int value);
void emit_short(int value);
void emit_long(std::int32_t value);

/// With the escape byte in front where the code needs one.
void emit_instruction(instruction operation);

void paste_code(std::span<const emitted_byte> fragment);

code_byte read_byte(int position);
void patch_byte(int position, int value);
void patch_short(int position, int value);

void truncate_code(int size);

/// Takes the bytes from `first` up to `end` out of the code.
[[nodiscard]] code_fragment cut_code(int first, int end);

/// Opens `count` bytes at `position`, with the origin of the byte before them.
void insert_code_space(int position, int count);

/// A header without locals. Returns the position that the function word is to designate.
int emit_function_header(shared_string name, type_code return_type, int argument_count);

void forget_code();

} // namespace corvane
