// The shapes of the instructions in loop.cpp, which alone includes this: how each begins in each of the loop's states,
// and how it goes on to the next. They use the loop's locals and labels, so they have to be macros.
#pragma once

// clang-format off

// Any jump may lead to any instruction, so the compiler would keep `number` and `place` safe across every call, and
// run out of registers. These tell it, at no cost, when their contents do not matter.
#define LEAVING_on_stack asm volatile("" : "=r"(number), "=r"(place))
#define LEAVING_with_number asm volatile("" : "=r"(place))
#define LEAVING_with_place asm volatile("" : "=r"(number))

// Only the switches move the break pointer, yet the compiler would load it before every jump, to have it at hand for
// them. This tells it, at no cost, that it may have changed.
#define LEAVING_BREAK_POINTER asm volatile("" : "+m"(machine.break_pointer))

/// Jumps to where the instruction `code` is carried out in that state.
#define DISPATCH(state, code)              \
    do {                                   \
        CHECK(m.stack_pointer_in_range()); \
        LEAVING_##state;                   \
        LEAVING_BREAK_POINTER;             \
        goto *tables.state[code];          \
    } while (false)

/// Counts a tick and goes on to the next instruction, in one of the three states.
#define NEXT(state)                      \
    do {                                 \
        if (++m.ticks >= 0) [[unlikely]] \
            goto examine_##state;        \
        DISPATCH(state, *m.pc++);        \
    } while (false)

/// Begins an instruction that wants everything on the stack.
#define INSTRUCTION(id)    \
    with_number_##id:      \
    m.push_number(number); \
    on_stack_##id:

/// Begins an instruction that takes the top value as `number`, and leaves any other type to `otherwise`.
#define WITH_NUMBER(id, otherwise)        \
    on_stack_##id:                        \
    if (m.sp->type != T_INT) [[unlikely]] \
        goto otherwise;                   \
    number = m.sp--->payload;             \
    with_number_##id:

/// An operator on the numbers `left` and `number`, as long as `condition` holds.
#define ARITHMETIC(id, condition, result)                 \
    WITH_NUMBER(id, any_arithmetic)                       \
    if (m.sp->type != T_INT || !(condition)) [[unlikely]] \
        goto push_number_for_arithmetic;                  \
    left = m.sp--->payload;                               \
    number = result;                                      \
    NEXT(with_number)

/// A comparison of two numbers, in one step with the branch of an `if` or a loop when that comes next.
#define COMPARISON(id, relation)                    \
    WITH_NUMBER(id, any_comparison)                 \
    if (m.sp->type != T_INT) [[unlikely]]           \
        goto push_number_for_comparison;            \
    left = m.sp--->payload;                         \
    if (m.take_next(OP_BBRANCH_WHEN_NON_ZERO)) {    \
        m.jump_backward_if(left relation number);   \
        NEXT(on_stack);                             \
    }                                               \
    if (m.take_next(OP_BRANCH_WHEN_ZERO)) {         \
        m.jump_forward_if(!(left relation number)); \
        NEXT(on_stack);                             \
    }                                               \
    number = left relation number;                  \
    NEXT(with_number)

/// Makes an lvalue to a variable, in one step with the commonest of what follows: x = n, x += n, x[n] = y and x++.
#define LVALUE(id, variable)                                                          \
    with_number_##id:                                                                 \
    place = &(variable);                                                              \
    if (place->type == T_INT && m.take_next(OP_VOID_ASSIGN)) {                        \
        place->payload = number;                                                      \
        NEXT(on_stack);                                                               \
    }                                                                                 \
    if (place->type == T_INT && m.take_next(OP_VOID_ADD_EQ)) {                        \
        place->payload = wrapping_add(place->payload, number);                        \
        NEXT(on_stack);                                                               \
    }                                                                                 \
    if (is_item_of(*place, number) && m.take_next(OP_INDEX_LVALUE, OP_VOID_ASSIGN)) { \
        place = &place->as_array()[number];                                           \
        NEXT(with_place);                                                             \
    }                                                                                 \
    m.push_number(number);                                                            \
    NEXT(with_place);                                                                 \
    on_stack_##id:                                                                    \
    place = &(variable);                                                              \
    if (place->type == T_INT && m.take_next(OP_INC)) {                                \
        place->payload = wrapping_add(place->payload, 1);                             \
        NEXT(on_stack);                                                               \
    }                                                                                 \
    NEXT(with_place)

/// Begins the short cut of a worker for a place that holds a number.
#define WITH_NUMBER_AT_PLACE(id)           \
    with_place_##id:                       \
    if (place->type != T_INT) [[unlikely]] \
        goto push_place;

/// Goes on with the value of a variable or a constant.
#define READ(variable)                         \
    do {                                       \
        place = &(variable);                   \
        if (place->type == T_INT) [[likely]] { \
            number = place->payload;           \
            NEXT(with_number);                 \
        }                                      \
        m.push_fetched(*place);                \
        NEXT(on_stack);                        \
    } while (false)

/// As READ, in one step with x[i] when that is what the variable is read for.
#define READ_OR_INDEX(variable)                       \
    do {                                              \
        place = &(variable);                          \
        if (place->type != T_INT)                     \
            place = m.take_indexing_by_local(*place); \
        READ(*place);                                 \
    } while (false)

// clang-format on
