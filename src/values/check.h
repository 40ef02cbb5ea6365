// Checks of what the code takes for granted. They are live in the checked builds,
// those without NDEBUG: the sanitized one and the fuzzers. In a release build a
// check is nothing at all; its condition is compiled, so that it cannot go stale,
// but never evaluated.
//
// A check is for what only a fault of the driver itself can break, and costs too
// much to test in the program that an operator runs. What must hold in release
// too, however it was broken, is a fatal_error.
#pragma once

namespace corvane {

#ifdef NDEBUG
inline constexpr bool checked_build = false;
#else
inline constexpr bool checked_build = true;
#endif

/// Ends the program as fatal_error does, naming the condition and where it was.
[[noreturn, gnu::cold]] void check_failed(const char* condition, const char* file, int line);

} // namespace corvane

#ifdef NDEBUG
#define CHECK(condition) static_cast<void>(sizeof(!(condition)))
#else
#define CHECK(condition) ((condition) ? static_cast<void>(0) : ::corvane::check_failed(#condition, __FILE__, __LINE__))
#endif
