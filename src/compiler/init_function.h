// The hidden function that initializes the variables of a new object in compatibility mode.
//
// Each initializer, and each call of an inherited __INIT, is a fragment of it.
// The fragments are emitted where they stand in the source, so other functions
// may lie between them; each ends with a jump to the next.
#pragma once

#include "compiler/declarations.h"
#include "compiler/expression.h"

namespace corvane {

inline constexpr std::string_view init_function_name = "__INIT";

void begin_initializer(const declaration& variable);
void end_initializer(const declaration& variable, instruction operation, const expression& value);

/// Whether the file has had an initializer so far. Never in native mode.
bool has_initializers();

/// Does nothing when `prog` has no __INIT.
void call_inherited_init(program& prog, int inherit_index);

/// Whether there is a fragment, and the function that it belongs to is not defined yet.
bool is_init_function_pending();

/// Ends the last fragment and defines the function, if there is a fragment.
void finish_init_function();

void forget_init_function();

/// Forgets the fragments, as at program start.
void reset_init_function();

} // namespace corvane
