// The lines that begin with '#'.
#pragma once

namespace corvane {

/// Carries out the directive on whose '#' the input stands, and goes on to the next line that is to be compiled.
void run_directive();

} // namespace corvane
