// The bytes of the telnet protocol that mean something here.
#pragma once

#include <cstdint>

namespace corvane::telnet {

inline constexpr std::uint8_t IAC = 255;
inline constexpr std::uint8_t DONT = 254;
inline constexpr std::uint8_t DO = 253;
inline constexpr std::uint8_t WONT = 252;
inline constexpr std::uint8_t WILL = 251;

inline constexpr std::uint8_t echo_option = 1;

} // namespace corvane::telnet
