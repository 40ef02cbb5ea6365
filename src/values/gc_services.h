// What the garbage collector (files/) offers to the hooks of everything that holds values or blocks.
//
// A collection first clears every count that the roots lead to, then counts
// every reference anew and marks every block that it reaches. What is left
// unmarked is freed. So a file that keeps a value has two hooks, one for each
// phase, and one that keeps only blocks or strings needs just the second.
#pragma once

#include "values/svalue.h"

namespace corvane {

struct program;

// The clear phase.

void gc_clear_values(std::span<svalue> values);

/// For a counted pointer to an object that may be destructed, or null.
void gc_clear_object(object* ob);

void gc_clear_program(program& prog);

// The count phase.

/// Marks a block that has exactly one owner.
void gc_mark_block(const void* payload);

/// Counts one reference to `string`, unless it is none.
void gc_count_string(shared_string string);

/// Counts the references that `values` hold. A destructed object among them becomes 0.
void gc_count_values(std::span<svalue> values);

/// Counts one reference to `ob`, unless it is null. Returns what the holder is to keep: null for a destructed object.
[[nodiscard]] object* gc_count_object(object* ob);

void gc_count_program(program& prog);

} // namespace corvane
