// The global variables of the program being compiled, inherited ones included, with their initial values.
//
// The finished program has the virtual variables first, so a virtual inherit
// pushes all others along. A name is therefore bound to a variable's number in
// the order of declaration, and its index is worked out when code needs it.
#pragma once

#include "compiler/program.h"
#include "values/svalue.h"

#include <vector>

namespace corvane {

struct identifier_entry;

/// Instructions name a variable with one byte.
inline constexpr int max_variables = 256;

struct global_variable {
    type_code type;
    bool is_virtual;
    int index;
};

int virtual_variable_count();
int non_virtual_variable_count();

/// `flags` holds the type too. Takes over the reference of `initial_value`. One too many stops the compile.
void define_variable(identifier_entry& name, std::uint32_t flags, svalue initial_value = zero_svalue);

/// Binds the name to the virtual variable at `index`, which another inherit has brought already.
void redefine_virtual_variable(identifier_entry& name, std::uint32_t flags, int index);

/// Takes over the reference of `value`.
void set_initial_value(const identifier_entry& name, svalue value);

/// The variable of that name; a compile error and a stand-in when there is none.
global_variable verify_declared(const identifier_entry& name);

/// The operand for a closure that the lexer has numbered: it knows a variable's number, but not its index.
int closure_operand(int number);

/// As a program holds it. The names have no references yet.
std::vector<variable_entry> make_variable_table();

/// In the same order. Their references pass to the caller.
[[nodiscard]] std::vector<svalue> take_initial_values();

void forget_variables();

/// Forgets the variables, as at program start, without releasing their initial values.
void reset_variable_table();

} // namespace corvane
