// The initial values of global variables in native mode: constants that the compiler builds, and that every object
// of the program starts with. They are put together on a stack of their own, items before their array.
#pragma once

#include "compiler/declarations.h"
#include "compiler/literal_code.h"
#include "values/svalue.h"

namespace corvane {

void begin_initial_value(const declaration& variable);

/// Gives the variable the one value that is on the stack.
void end_initial_value(const declaration& variable, instruction operation);

/// Takes over the reference of `value`.
void push_initial_value(svalue value);

void push_initial_string(shared_string text);
void push_initial_symbol(symbol_literal symbol);

/// `number` is as the lexer gives it.
void push_initial_closure(int number);

void push_initial_mapping();

// These replace the topmost `count` values by one.

void push_initial_array(int count, int quotes);
void push_initial_call(const identifier_entry& function, int count);

/// One more than `count`, the length of a list of values. A list that no array can hold stops the compile.
int count_initial_value(int count);

/// Tells the closures of variables their indices, which are certain only when no inherit can follow.
void finish_initial_closures();

void forget_initial_values();

/// Forgets the values, as at program start, without releasing them.
void reset_initial_values();

} // namespace corvane
