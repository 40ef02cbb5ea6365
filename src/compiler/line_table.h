// How a program stores the source positions of its code: a string of bytes, read from the front.
//
// The reader keeps a line, at first 0. Most bytes say that the next so many
// bytes of code belong to a line a little further on; the others move the line
// without covering any code.
//
//     0x00-0x3B    that many bytes, on the next line
//     0x3C         60 more bytes for the line that the next such byte names
//     0x3D         the next line includes a file, whose lines count from 0
//     0x3E         back to the main file
//     0x3F hi lo   back by that many lines (the foot of a loop is code from further up)
//     0x40-0x7F    1 to 8 bytes, 2 to 9 lines further on
//     0x80-0xDF    back by 96 to 1 lines
//     0xE0-0xFF    on by 32 to 1 lines
//
// Only the innermost include file is ever reported, so they do not nest here.
// Each 0x3D takes the next name from the end of the program's string table.
#pragma once

#include "compiler/code_buffer.h"

namespace corvane {

struct line_number_table {
    std::vector<std::uint8_t> bytes;
    std::vector<shared_string> include_files; ///< in the order in which they are entered; no references
};

line_number_table encode_line_numbers(std::span<const emitted_byte> code);

/// The position of the byte of code that ends at `offset`.
source_position decode_line_number(const program& prog, int offset);

} // namespace corvane
