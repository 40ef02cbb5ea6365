// Sets of small numbers in printable strings: each character is a blank plus six bits, lowest bits first.
#include "interpreter/efun_arguments.h"

#include <string>

namespace corvane {
namespace {

constexpr int bits_per_character = 6;
constexpr int max_bit_number = 1200;
constexpr char no_bits = ' ';

struct bit_position {
    explicit bit_position(int number) : index(number / bits_per_character), mask{1 << number % bits_per_character} {}

    std::size_t index;
    int mask;
};

bit_position changed_bit_argument(svalue* sp, const char* efun)
{
    const int number = int_argument(sp, 2);
    if (number < 0)
        raise_bad_argument(2);
    if (number > max_bit_number)
        raise_runtime_error("%s: too big bit number: %d\n", efun, number);
    return bit_position{number};
}

/// A copy of `text`, which reaches to `bit`, with that bit set or cleared.
svalue with_bit(std::string_view text, bit_position bit, bool is_set, const char* efun)
{
    const int bits = text[bit.index] - no_bits;
    if (bits < 0 || bits >= 1 << bits_per_character)
        raise_runtime_error("Illegal bit pattern in %s character %d\n", efun, static_cast<int>(bit.index));
    const svalue changed = new_string_value(text);
    (&changed.as<char>())[bit.index] = static_cast<char>(no_bits + (is_set ? bits | bit.mask : bits & ~bit.mask));
    return changed;
}

} // namespace

svalue* efun_test_bit(svalue* sp)
{
    const auto text = string_argument(sp, 1);
    const int number = int_argument(sp, 2);
    if (number < 0)
        return replace_with_truth(sp, false);
    const bit_position bit{number};
    return replace_with_truth(sp, bit.index < text.size() && ((text[bit.index] - no_bits) & bit.mask) != 0);
}

svalue* efun_set_bit(svalue* sp)
{
    std::string text{string_argument(sp, 1)};
    const bit_position bit = changed_bit_argument(sp, "set_bit");
    if (bit.index >= text.size())
        text.resize(bit.index + 1, no_bits);
    return replace_with(sp, with_bit(text, bit, true, "set_bit"));
}

svalue* efun_clear_bit(svalue* sp)
{
    const auto text = string_argument(sp, 1);
    const bit_position bit = changed_bit_argument(sp, "clear_bit");
    return replace_with(sp, bit.index < text.size() ? with_bit(text, bit, false, "clear_bit")
                                                    : take_value(argument(sp, 1)));
}

} // namespace corvane
