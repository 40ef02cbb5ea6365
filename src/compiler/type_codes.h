// The types that the compiler knows: a basic type in the low bits, and a bit each for "array of" and "reference to".
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace corvane {

using type_code = std::uint16_t;

inline constexpr type_code TYPE_UNKNOWN = 0;
inline constexpr type_code TYPE_INT = 1;
inline constexpr type_code TYPE_STRING = 2;
inline constexpr type_code TYPE_VOID = 3;
inline constexpr type_code TYPE_OBJECT = 4;
inline constexpr type_code TYPE_MAPPING = 5;
inline constexpr type_code TYPE_FLOAT = 6;
inline constexpr type_code TYPE_MIXED = 7;
inline constexpr type_code TYPE_CLOSURE = 9;
inline constexpr type_code TYPE_SYMBOL = 10;
inline constexpr type_code TYPE_QUOTED_ARRAY = 11;

inline constexpr type_code TYPE_BASIC_MASK = 0x3f;
inline constexpr type_code TYPE_ARRAY = 0x40;
inline constexpr type_code TYPE_REFERENCE = 0x80;

/// By code; 8 is not used.
inline constexpr std::array<std::string_view, 12> basic_type_names = {
    "unknown", "int", "string", "void", "object", "mapping", "float", "mixed", "", "closure", "symbol", "quoted_array"};

} // namespace corvane
