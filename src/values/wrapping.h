// The 32-bit arithmetic of the game language: it wraps, and never traps.
#pragma once

#include <cstdint>

namespace corvane {

constexpr std::int32_t wrapping_add(std::int32_t left, std::int32_t right)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(left) + static_cast<std::uint32_t>(right));
}

constexpr std::int32_t wrapping_subtract(std::int32_t left, std::int32_t right)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(left) - static_cast<std::uint32_t>(right));
}

constexpr std::int32_t wrapping_multiply(std::int32_t left, std::int32_t right)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(left) * static_cast<std::uint32_t>(right));
}

constexpr std::int32_t wrapping_negate(std::int32_t number)
{
    return wrapping_subtract(0, number);
}

/// `divisor` is not 0.
constexpr std::int32_t wrapping_divide(std::int32_t dividend, std::int32_t divisor)
{
    return divisor == -1 ? wrapping_negate(dividend) : dividend / divisor;
}

/// `divisor` is not 0.
constexpr std::int32_t wrapping_remainder(std::int32_t dividend, std::int32_t divisor)
{
    return divisor == -1 ? 0 : dividend % divisor;
}

/// A count that is negative or above 31 shifts everything out.
constexpr std::int32_t shift_left(std::int32_t number, std::int32_t count)
{
    return count < 0 || count > 31 ? 0 : static_cast<std::int32_t>(static_cast<std::uint32_t>(number) << count);
}

constexpr std::int32_t shift_right(std::int32_t number, std::int32_t count)
{
    return number >> (count < 0 || count > 31 ? 31 : count);
}

} // namespace corvane
