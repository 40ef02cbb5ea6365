// The two ways out of a function that cannot go on. Defined by the interpreter.
//
// A run-time error is reported while the frames still stand and then thrown to
// the innermost recovery point. The report may already have emptied the value
// stack, so a guard that runs on the way out must not touch that stack.
#pragma once

namespace corvane {

/// For whatever a game, a file or a user does wrong. Each plain %s contributes at most 200 characters.
[[noreturn, gnu::cold, gnu::format(printf, 1, 2)]] void raise_runtime_error(const char* format, ...);

[[noreturn, gnu::cold]] inline void raise_out_of_memory()
{
    raise_runtime_error("Out of memory\n");
}

/// Ends the program with status 1. Only for the driver's own broken invariants.
[[noreturn, gnu::cold, gnu::format(printf, 1, 2)]] void fatal_error(const char* format, ...);

/// Writes one line per active frame to the standard output and the debug log.
/// Returns the name of an object whose heart_beat is among the callers, or null.
const char* print_call_trace();

} // namespace corvane
