// Code for calls. A plain name means a function of the program if there is one,
// else a simul_efun, else an efun, else a function that is yet to be defined.
//
// The types of the arguments wait on a stack, since calls nest, until the
// closing parenthesis says how many there are.
#pragma once

#include "compiler/expression.h"
#include "values/shared_strings.h"

namespace corvane {

struct identifier_entry;

struct called_name {
    identifier_entry* name;
    bool is_qualified;
    shared_string qualifier; ///< what stands in front of the "::", if anything
};

/// A call whose arguments are being compiled.
struct open_call {
    called_name function;
    int start;
    int first_argument; ///< on the stack of types
    int simul_efun;     ///< identifier_entry::none for any other call
};

open_call begin_call(called_name function);
expression end_call(const open_call& call);

open_call begin_call_other(const expression& target, called_name function);
expression end_call_other(const open_call& call);

void add_argument(const expression& argument);

/// For sscanf and parse_command, whose last arguments are lvalues.
expression end_scanning_call(int start, instruction operation, int argument_count);

void emit_inherited_call(int inherit_index, int function_index, int argument_count);

void forget_arguments();

/// Forgets the open calls' arguments, as at program start.
void reset_calls();

} // namespace corvane
