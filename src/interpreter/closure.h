// Making and calling closures; values/closure_record.h has what they hold.
#pragma once

#include "compiler/instructions.h"
#include "values/closure_record.h"

namespace corvane {

/// The instruction of an efun or operator closure.
constexpr instruction closure_instruction(const svalue& closure)
{
    const int first = closure.subtype < CLOSURE_KIND_EFUN ? CLOSURE_KIND_OPERATOR : CLOSURE_KIND_EFUN;
    return static_cast<instruction>(closure.subtype - first);
}

/// The closure that the operand of OP_CLOSURE stands for in the running code, with one reference.
[[nodiscard]] svalue make_closure_literal(int literal);

/// The same for an initial value, at compile time: a closure that is bound to `owner` until rebind_closure.
[[nodiscard]] svalue make_unresolved_closure(int literal, object& owner);

/// A closure of the function or variable with that index in the program of `ob`, with one reference.
[[nodiscard]] svalue make_lfun_closure(closure_kind kind, object& ob, int index);

/// The efun, simul_efun or operator of that name, bound to the current object; the number 0 when there is none.
[[nodiscard]] svalue make_efun_closure_from_name(std::string_view name);

/// Binds an efun, operator or simul_efun closure, or a lambda that was made unbound, to `ob`. Other holders of the
/// closure are not affected. False, and no change, for the kinds that name a part of their own object.
bool bind_closure(svalue& closure, object& ob);

/// Calls `closure` on the topmost `argument_count` values, which the result replaces. The caller keeps its reference,
/// and may lose it during the call.
void call_closure(const svalue& closure, int argument_count);

/// Calls a simul_efun by its name, in the simul_efun object (loaded if need be) or else in the fallback files.
/// The result replaces the arguments.
void call_simul_efun(int index, int argument_count);

} // namespace corvane
