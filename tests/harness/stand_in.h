// How a test or fuzz program puts a stand-in in the place of one driver function,
// through the linker's --wrap=SYMBOL.
//
// SYMBOL is the function's mangled name, and so changes with its signature. The
// stand-in and the way back to the real function take the type of the function's
// own declaration, and the way back is always referenced: when SYMBOL no longer
// names the function, __real_SYMBOL is left undefined and the link fails, rather
// than leaving the stand-in silently unused. The same happens when the build's
// --wrap list and the stand-ins disagree.
#pragma once

/// Declares `wrapped`, which the driver's calls of `function` reach, and `real`,
/// which reaches the function itself. Define `wrapped` with the same signature.
#define STAND_IN(function, symbol, wrapped, real)                                                                      \
    decltype(function) real asm("__real_" symbol);                                                                     \
    decltype(function) wrapped asm("__wrap_" symbol);                                                                  \
    [[gnu::used]] static decltype(function)* const real##_binding = &(real)
