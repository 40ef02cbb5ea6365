// Putting the interpreter's own state in order: after an error, and around a garbage collection.
#pragma once

namespace corvane {

/// Drops every frame and releases everything on the value stack. No program is running afterwards.
void reset_interpreter_stacks();

/// Before a collection: releases the answer of the last apply.
void clear_interpreter_statics();

} // namespace corvane
