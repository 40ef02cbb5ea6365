// A key as a mapping stores it. Two stored keys are the same key exactly when
// all their bits are equal: a string is a shared one, and a value whose subtype
// means nothing has the low bits of its payload there.
#pragma once

#include "values/svalue.h"

#include <bit>

namespace corvane {

constexpr bool has_own_subtype(value_type type)
{
    return type == T_STRING || type == T_FLOAT || type == T_CLOSURE || type == T_SYMBOL || type == T_QUOTED_ARRAY;
}

/// `value` is no reference and, if it is a string, a shared one.
constexpr svalue stored_key(svalue value)
{
    if (!has_own_subtype(value.type))
        value.subtype = static_cast<std::int16_t>(static_cast<std::uint32_t>(value.payload) * 2);
    return value;
}

/// The ordinary value that a stored key stands for.
constexpr svalue key_value(svalue key)
{
    if (!has_own_subtype(key.type))
        key.subtype = 0;
    return key;
}

constexpr bool same_key(svalue left, svalue right)
{
    return std::bit_cast<std::uint64_t>(left) == std::bit_cast<std::uint64_t>(right);
}

/// Where a key that is no string stands in the mapping key order: by its payload without the lowest bit, then its
/// subtype, then its tag. That bit decides last, for it is all that sets some floats apart.
constexpr std::int64_t key_rank(svalue key)
{
    constexpr std::int64_t subtypes = 0x10000;
    constexpr std::int64_t tags = 0x100;
    return (((key.payload >> 1) * subtypes + key.subtype) * tags + key.type) * 2 + (key.payload & 1);
}

/// The bucket of `key` in a table of `mask` + 1 buckets.
constexpr std::uint32_t key_bucket(svalue key, std::uint32_t mask)
{
    const std::uint32_t first_word = key.type | static_cast<std::uint32_t>(key.subtype) << 16;
    std::uint32_t hash = first_word ^ static_cast<std::uint32_t>(key.payload);

    // A game can see the order of the numbers in a mapping whose keys fit an array, so that is fixed: fold the bytes.
    constexpr std::uint32_t largest_folded_mask = 0x7ff;
    if (mask <= largest_folded_mask && (key.type == T_INT || key.type == T_FLOAT)) {
        hash ^= hash >> 16;
        return (hash ^ hash >> 8) & mask;
    }

    // Folding would crowd evenly spaced keys, as addresses are, into a few buckets. The golden ratio spreads them.
    constexpr std::uint32_t golden_ratio = 0x9e3779b9;
    hash = (first_word + static_cast<std::uint32_t>(key.payload)) * golden_ratio;
    return static_cast<std::uint32_t>(std::uint64_t{hash} * (mask + 1) >> 32);
}

} // namespace corvane
