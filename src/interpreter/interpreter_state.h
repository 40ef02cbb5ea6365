// Putting the interpreter's own state in order: after an error, and around a garbage collection.
#pragma once

namespace corvane {

/// Drops every frame and releases everything on the value stack. No program is running afterwards.
void reset_interpreter_stacks();

/// Before a collection: releases the values that the interpreter holds between instructions.
void clear_interpreter_statics();

// The collector's hooks.
void replace_program_gc_clear_refs();
void replace_program_gc_count_refs();
void apply_cache_gc_count_refs();

/// Forgets every lookup; for when program ids are given out anew.
void flush_apply_cache();

} // namespace corvane
