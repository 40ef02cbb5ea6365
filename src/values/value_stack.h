// The one stack on which all running functions keep their arguments, locals and temporaries.
//
// Pushing a single value needs no check. A function is entered only while at
// most 1000 values are in use, and from there each instruction pushes at most
// one; no loop leaves anything behind, and no function has more instructions
// than the stack has further slots. Untouched slots cost nothing. Only code that
// pushes a number of values which the game chooses must call reserve_stack.
#pragma once

#include "values/svalue.h"

namespace corvane {

/// A function whose arguments and locals would pass this many values is refused with "stack overflow".
inline constexpr int max_values_at_function_entry = 1000;

/// The most byte code that one program or lambda may have.
inline constexpr int max_code_size = 0xfffff;

/// For the handful of values that each level of efuns and applies pushes.
inline constexpr int value_stack_slack = 0x8000;

/// Slot 0 is never used: the top rests there when the stack is empty. The slots are the stack's memory, as the arena is
/// the heap's, and what they hold above the top is never read before it is written. So the state is the top alone,
/// which lies apart from the slots: no store into a slot can then change it, as far as the optimiser knows.
inline svalue value_stack[max_values_at_function_entry + max_code_size + value_stack_slack];

struct value_stack_pointer {
    /// The topmost value.
    svalue* sp = value_stack;
};
inline value_stack_pointer value_stack_top;

[[noreturn]] void raise_stack_overflow();

/// Raises "stack overflow" unless `count` more values fit.
void reserve_stack(std::size_t count);

/// Takes over the reference of `value`. Returns its slot.
inline svalue& push_value(svalue value)
{
    return *++value_stack_top.sp = value;
}

inline void push_integer(std::int32_t number)
{
    push_value(int_value(number));
}

inline void push_value_copy(const svalue& value)
{
    push_value(copy_value(value));
}

/// Adds a reference to `ob`, destructed or not.
void push_object_ref(object& ob);

inline void push_shared_string_ref(shared_string string)
{
    push_value(shared_string_value(reference_shared_string(string)));
}

inline void push_shared_copy(std::string_view text)
{
    push_value(shared_string_value(share_string_or_raise(text)));
}

inline void push_malloced_copy(std::string_view text)
{
    push_value(new_string_value(text));
}

/// `text` must outlive the value, and be static or lie in a block.
inline void push_unowned_string(const char* text)
{
    push_value(constant_string_value(text));
}

/// Pushes copies of stack slots that are to be passed again and again; a reference stays a reference.
void push_extra_args(std::span<svalue> values);

/// Removes the top value and hands its reference to the caller.
[[nodiscard]] inline svalue take_top_value()
{
    return *value_stack_top.sp--;
}

inline void pop_value()
{
    release_value(take_top_value());
}

/// Releases everything above `top`.
inline void pop_values_above(const svalue* top)
{
    while (value_stack_top.sp > top)
        pop_value();
}

inline void pop_n_values(int count)
{
    pop_values_above(value_stack_top.sp - count);
}

/// Every value on the stack that is `ob` becomes the number 0.
void clear_stack_refs_to_object(const object& ob);

} // namespace corvane
