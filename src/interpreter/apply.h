// Calling a function of an object by its name.
//
// The arguments are the topmost values of the value stack. The search starts at
// the object's outermost shadow and falls through to the objects below. Private
// functions are never found, and static ones only by their own object.
//
// Whatever is called can run any VXC code, and its errors pass through to the
// caller; master.h has the applies that absorb them.
#pragma once

#include "values/object_record.h"
#include "values/value_stack.h"

#include <optional>

namespace corvane {

/// What the last apply answered. reset_interpreter_state() gives it its first value again.
struct apply_answer {
    /// Holds the answer of the last apply, until the next. Copy it, or take_value it, to keep it longer.
    svalue result = int_value(0);
};
inline apply_answer last_apply;

/// True: the result has replaced the arguments. False: there is no such function, and the arguments are still there.
/// Any text will do for `name`; that of a shared string is fastest.
bool apply_low(const char* name, object& ob, int argument_count);

/// Consumes the arguments. Returns &last_apply.result, or null when there is no such function.
svalue* apply_function(const char* name, object& ob, int argument_count);

/// As apply_function, for a call that the driver starts itself: trace lines begin at the left margin.
svalue* apply_top_level(const char* name, object& ob, int argument_count);

/// Takes over the answer of an apply; the number 0 when there is none.
[[nodiscard]] inline svalue take_answer(svalue* answer)
{
    return answer ? take_value(*answer) : int_value(0);
}

/// Runs the function at `index` of the object's program without arguments, and discards its result.
void call_function_by_index(object& ob, int index);

/// The program of `ob`, swapped in if need be. Good until the next call into VXC code.
program& loaded_program(object& ob);

/// The index of the function that the current object could call in `ob` by that name. Ignores shadows.
std::optional<int> find_callable_function(std::string_view name, object& ob);

/// The name of the program that defines such a function; null when there is none, or it has no body.
const char* function_exists(std::string_view name, object& ob);

} // namespace corvane
