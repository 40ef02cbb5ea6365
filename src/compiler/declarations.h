// What the grammar does with the declarations of functions, local variables and global variables.
//
// A function is entered as a prototype when its head is complete, so that its
// body can call it, and defined when the body is. Its arguments are its first
// locals. A local stays known until the function ends, whichever block declares it.
#pragma once

#include "compiler/program.h"

namespace corvane {

struct identifier_entry;

inline constexpr int max_locals = 20;

struct declaration {
    function_word modifiers;
    type_code type;
    identifier_entry* name;
};

/// The grammar takes `virtual` for a modifier like the others, but only an inherit statement may have it.
void refuse_virtual(function_word modifiers);

void begin_function(const declaration& function);
void declare_parameter(const declaration& parameter);
void end_function_head();
void end_prototype();

/// Returns the position of the function's header.
int begin_function_body();
void end_function_body(int header);

bool is_in_function_body();
const declaration& function_being_compiled();

/// Whether the file has had the body of any function so far.
bool has_function_bodies();

void add_local_name(identifier_entry& name, type_code type);
type_code local_type(int slot);

declaration first_variable_of(declaration variable);

/// A later variable of one declaration has its modifiers and its basic type, but a star only if it has its own.
declaration next_variable_of(const declaration& previous, type_code star, identifier_entry& name);

void declare_variable(const declaration& variable);

/// `operation` is the assignment between a variable and what initializes it.
void check_initialization_operator(instruction operation);

void forget_declarations();

/// Forgets the function being declared, as at program start.
void reset_declarations();

} // namespace corvane
