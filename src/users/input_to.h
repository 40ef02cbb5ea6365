// An object's claim on the next line that a user types. A user has at most one.
#pragma once

#include "users/interactive.h"

namespace corvane {

/// One block: this header, then the extra arguments. It holds a reference to everything in it.
struct input_to_record {
    ptr32<corvane::object> object; ///< null once a garbage collection has found it destructed
    shared_string function;
    std::int32_t count;

    std::span<svalue> arguments() { return {reinterpret_cast<svalue*>(this + 1), static_cast<std::size_t>(count)}; }
};

static_assert(sizeof(input_to_record) == 12);

/// Adds references to `owner` and `function`, and moves `arguments` in, leaving zeros. Raises when memory is short.
[[nodiscard]] input_to_record& new_input_to_record(object& owner, shared_string function, std::span<svalue> arguments);

void free_input_to_record(input_to_record& record);

/// Hands `record` to the connection of `ob`. False, and the record stays the caller's, when `ob` is null, has no
/// connection or already has a record pending.
[[nodiscard]] bool attach_input_to(object* ob, input_to_record& record, bool hide_input);

/// Gives `line` to the pending input_to of `user`, who is the command giver. False when there is none to take it.
bool call_input_to(interactive& user, std::string_view line);

} // namespace corvane
