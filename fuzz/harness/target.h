// What a fuzz target is: one function that takes any bytes, and aborts when the driver does wrong by them.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace corvane {

/// Each file of targets/ defines it.
void try_input(std::string_view input);

/// For a fault that no sanitizer sees.
[[noreturn]] inline void report_finding(const char* what)
{
    std::fprintf(stderr, "finding: %s\n", what);
    std::abort();
}

} // namespace corvane
