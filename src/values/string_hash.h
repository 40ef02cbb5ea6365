// Two kinds of string hashes. Pearson's: each character steps the hash through
// one permutation of the bytes, and each of these hashes looks at the first
// `limit` characters only. And one of the whole text, a word at a time, for a
// table that grows and whose texts may begin alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace corvane {

std::uint8_t hash_string8(std::string_view text, std::size_t limit);

/// The high byte is hash_string8; the low byte is a second walk from another start.
std::uint16_t hash_string16(std::string_view text, std::size_t limit);

/// From 0 to `modulus` - 1, for a modulus of at most 65535.
unsigned hash_string_modulo(std::string_view text, std::size_t limit, unsigned modulus);

/// Each character counts, and the highest bits are the best mixed: take those for a table of a power of two.
std::uint64_t hash_whole_text(std::string_view text);

} // namespace corvane
