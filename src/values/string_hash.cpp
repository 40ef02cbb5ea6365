/*
 * Hashes texts in two ways: byte by byte through a table, for results of 8 or 16 bits over a
 * limited prefix, and eight bytes at a time by multiplication, for a 64-bit result over the whole
 * text. The modulo function picks the narrower table hash when that can reach every remainder. All
 * of them depend on nothing but their arguments.
 */
#include "values/string_hash.h"

#include <array>
#include <cstring>

namespace corvane {
namespace {

// clang-format off
constexpr std::array<std::uint8_t, 256> permutation{
      1,  87,  49,  12, 176, 178, 102, 166, 121, 193,   6,  84, 249, 230,  44, 163,
     14, 197, 213, 181, 161,  85, 218,  80,  64, 239,  24, 226, 236, 142,  38, 200,
    110, 177, 104, 103, 141, 253, 255,  50,  77, 101,  81,  18,  45,  96,  31, 222,
     25, 107, 190,  70,  86, 237, 240,  34,  72, 242,  20, 214, 244, 227, 149, 235,
     97, 234,  57,  22,  60, 250,  82, 175, 208,   5, 127, 199, 111,  62, 135, 248,
    174, 169, 211,  58,  66, 154, 106, 195, 245, 171,  17, 187, 182, 179,   0, 243,
    132,  56, 148,  75, 128, 133, 158, 100, 130, 126,  91,  13, 153, 246, 216, 219,
    119,  68, 223,  78,  83,  88, 201,  99, 122,  11,  92,  32, 136, 114,  52,  10,
    138,  30,  48, 183, 156,  35,  61,  26, 143,  74, 251,  94, 129, 162,  63, 152,
    170,   7, 115, 167, 241, 206,   3, 150,  55,  59, 151, 220,  90,  53,  23, 131,
    125, 173,  15, 238,  79,  95,  89,  16, 105, 137, 225, 224, 217, 160,  37, 123,
    118,  73,   2, 157,  46, 116,   9, 145, 134, 228, 207, 212, 202, 215,  69, 229,
     27, 188,  67, 124, 168, 252,  42,   4,  29, 108,  21, 247,  19, 205,  39, 203,
    233,  40, 186, 147, 198, 192, 155,  33, 164, 191,  98, 204, 165, 180, 117,  76,
    140,  36, 210, 172,  41,  54, 159,   8, 185, 232, 113, 196, 231,  47, 146, 120,
     51,  65,  28, 144, 254, 221,  93, 189, 194, 139, 112,  43,  71, 109, 184, 209,
};
// clang-format on

std::uint8_t step(std::uint8_t hash, char character)
{
    // The cast keeps the index within 0 to 255; where char is signed, a character above 127 would
    // otherwise give a negative one.
    return permutation[hash ^ static_cast<std::uint8_t>(character)];
}

/// A bijection, so that words that differ leave hashes that differ. The multiplication carries each bit upwards, and
/// the shift brings the high half down again.
std::uint64_t mix(std::uint64_t hash)
{
    constexpr std::uint64_t odd_multiplier = 0x9e3779b97f4a7c15; // 2^64 divided by the golden ratio
    // Wraps modulo 2^64, which an odd factor makes reversible. The shift below binds tighter than
    // the xor and leaves the high half unchanged, so that step can be undone too. Zero stays zero.
    hash *= odd_multiplier;
    return hash ^ hash >> 32;
}

} // namespace

std::uint8_t hash_string8(std::string_view text, std::size_t limit)
{
    std::uint8_t hash = 0;
    // A limit beyond the end takes the whole text; an empty text or a limit of 0 gives 0.
    for (const char character : text.substr(0, limit))
        hash = step(hash, character);
    return hash;
}

std::uint16_t hash_string16(std::string_view text, std::size_t limit)
{
    text = text.substr(0, limit);
    // Must come before front(), which needs at least one character.
    if (text.empty())
        return 0;

    // One loop for both bytes, so that the processor overlaps their table look-ups.
    std::uint8_t high = step(0, text.front());
    // Starting one higher sets the two bytes on different paths through the same table. The sum
    // wraps, so 255 becomes 0. For the single character 'a', 97 in ASCII, the low byte is simply
    // 98.
    auto low = static_cast<std::uint8_t>(text.front() + 1);
    for (const char character : text.substr(1)) {
        high = step(high, character);
        low = step(low, character);
    }
    return static_cast<std::uint16_t>(high << 8 | low);
}

std::uint64_t hash_whole_text(std::string_view text)
{
    // Starting from the length separates texts that the zero padding below would make alike, such
    // as "a" and "a" followed by a null byte.
    std::uint64_t hash = mix(text.size());
    std::uint64_t word = 0;
    for (; text.size() >= sizeof word; text.remove_prefix(sizeof word)) {
        std::memcpy(&word, text.data(), sizeof word);
        hash = mix(hash ^ word);
    }
    // Clears the last full word, whose bytes would otherwise remain beside the tail. A text of 20
    // bytes takes two rounds of 8 and leaves 4 bytes here. The test below keeps a null data
    // pointer away from memcpy.
    word = 0;
    if (!text.empty())
        std::memcpy(&word, text.data(), text.size());
    return mix(mix(hash ^ word));
}

unsigned hash_string_modulo(std::string_view text, std::size_t limit, unsigned modulus)
{
    // A modulus of 1000 needs the 16-bit hash, since 8 bits reach only 256 remainders. The modulus
    // must not be 0, and above 65536 the higher remainders do not occur.
    const unsigned hash = modulus <= permutation.size() ? hash_string8(text, limit) : hash_string16(text, limit);
    return hash % modulus;
}

} // namespace corvane
