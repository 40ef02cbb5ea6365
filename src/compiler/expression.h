// What the compiler knows of an expression whose code has just been emitted.
//
// That code reaches from `start` to the end of the code buffer. It always
// computes the value; whoever needs less (no value, or only a test) or
// something else (an lvalue) rewrites it, guided by the fields here.
#pragma once

#include "compiler/instructions.h"

namespace corvane {

struct expression {
    static constexpr int no_place = -1;

    int start;
    type_code type;

    /// The instruction that ends the code, when the peepholes may rewrite it: never one that a branch leads around.
    instruction last = OP_NONE;

    /// For a variable or an element, which of the places of lvalues.cpp says how to assign to it.
    int place = no_place;

    /// A string literal that brought its text into the program's string table.
    bool added_string = false;
};

} // namespace corvane
