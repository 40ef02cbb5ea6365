// Writing to a file descriptor with no buffer and no allocation, for when memory is exhausted or being collected.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace corvane {

/// A number for %d or %x, or a text for %s.
struct raw_argument {
    raw_argument(std::uint32_t value) : number{value} {}
    raw_argument(const char* value) : text{value} {}

    std::uint32_t number = 0;
    const char* text = "";
};

/// Writes all of `text`, in as many calls as that takes. False when the descriptor refuses.
bool write_text(int descriptor, std::string_view text);

/// Knows %d (unsigned), %x (eight digits), %s and %%. What follows the last argument's directive is written as it is.
void write_format(int descriptor, std::string_view format, std::initializer_list<raw_argument> arguments);

/// Writes the whole payload of a block, and a newline.
void write_block_bytes(int descriptor, const void* payload);

} // namespace corvane
