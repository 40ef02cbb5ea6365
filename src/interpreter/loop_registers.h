// What the loop keeps in the processor's registers, and the small steps that its instructions are made of.
//
// They are saved before anything that can raise or look at them, and loaded after
// anything that can run VXC code. Every function here must be inlined: a single
// call would put the whole record into memory.
#pragma once

#include "interpreter/borrowed_strings.h"
#include "interpreter/efuns.h"
#include "interpreter/eval_cost.h"
#include "interpreter/frames.h"
#include "interpreter/operators.h"
#include "values/array.h"
#include "values/check.h"
#include "values/value_stack.h"

#include <iterator>

namespace corvane {

[[gnu::always_inline]] inline bool is_item_of(const svalue& container, std::int32_t index)
{
    return container.type == T_ARRAY &&
           static_cast<std::uint32_t>(index) < static_cast<std::uint32_t>(container.as_array().size);
}

/// Whether the next instruction may be one that indexes by the value about to be pushed. A first look, for the loop.
[[gnu::always_inline]] inline bool may_index_next(const code_byte* pc)
{
    return *pc == OP_INDEX || *pc == OP_PUSH_LOCAL_VARIABLE_LVALUE || *pc == OP_PUSH_IDENTIFIER_LVALUE;
}

/// A mapping knows its string keys as shared strings. When a string of a place's own is about to be a key, and its
/// text is shared already, the place takes the shared string instead, so that the next lookups by it need not find the
/// text again; its value stays what it was. Not while a borrowed copy on the stack still points at the old text.
/// True when the place holds the shared string now.
///
/// The next instruction is at `pc`, the top of the stack at `sp`. Out of line, so that the loop keeps its registers.
[[gnu::noinline]] inline bool takes_shared_key(svalue& place, const code_byte* pc, const svalue* sp, svalue* fp)
{
    // m[k], or m[k] as a place with m a variable of its own.
    if (*pc == OP_INDEX) {
        if (sp->type != T_MAPPING)
            return false;
    } else if ((*pc == OP_PUSH_LOCAL_VARIABLE_LVALUE || *pc == OP_PUSH_IDENTIFIER_LVALUE) && pc[2] == OP_INDEX_LVALUE) {
        const svalue& container =
            *pc == OP_PUSH_LOCAL_VARIABLE_LVALUE ? fp[pc[1]] : machine.current_variable_base[pc[1]];
        if (container.type != T_MAPPING)
            return false;
    } else {
        return false;
    }

    // Each instruction that a borrowed string waits across leaves at most one more value above it.
    for (const svalue* slot = sp; slot >= value_stack && slot >= sp - max_borrowing_distance; --slot) {
        if (slot->type == T_STRING && slot->subtype == STR_BORROWED && slot->payload == place.payload)
            return false;
    }
    return take_shared_twin(place);
}

struct loop_registers {
    const code_byte* pc;
    svalue* sp;
    svalue* fp;

    /// evaluation.cost; while instructions are traced, so much more that each of them is examined.
    std::int64_t ticks;

    /// The stack pointer lies in the value stack, and not below the slot under the running frame.
    [[gnu::always_inline]] bool stack_pointer_in_range() const
    {
        return sp >= fp - 1 && sp >= value_stack && sp < std::end(value_stack);
    }

    [[gnu::always_inline]] void save() const
    {
        CHECK(stack_pointer_in_range());
        machine.program_counter = pc;
        value_stack_top.sp = sp;
        evaluation.cost = static_cast<std::int32_t>(ticks);
    }

    [[gnu::always_inline]] void load_ticks()
    {
        constexpr std::int64_t bias_per_bit = (std::int64_t{1} << 32) / TRACE_INSTRUCTIONS;
        ticks = evaluation.cost + (tracing.active_bits & TRACE_INSTRUCTIONS) * bias_per_bit;
    }

    [[gnu::always_inline]] void load_position()
    {
        pc = machine.program_counter;
        sp = value_stack_top.sp;
        fp = machine.frame_pointer;
    }

    [[gnu::always_inline]] void load()
    {
        load_position();
        load_ticks();
    }

    template <typename T>
    [[gnu::always_inline]] T operand()
    {
        pc += sizeof(T);
        return read_operand<T>(pc - sizeof(T));
    }

    /// Fetches and counts the next instruction, if it is the expected one and need not be examined.
    [[gnu::always_inline]] bool take_next(instruction expected)
    {
        if (*pc != expected || ticks >= -1)
            return false;
        ++pc;
        ++ticks;
        return true;
    }

    /// The same, when `follower` comes after it. `expected` has no operands.
    [[gnu::always_inline]] bool take_next(instruction expected, instruction follower)
    {
        return *pc == expected && pc[1] == follower && take_next(expected);
    }

    /// If the next two instructions push a local and index `variable` by it, takes them and returns the item.
    /// Otherwise the variable itself.
    [[gnu::always_inline]] svalue* take_indexing_by_local(svalue& variable)
    {
        if (pc[0] != OP_LOCAL || pc[2] != OP_INDEX || ticks >= -2)
            return &variable;
        const svalue& index = fp[pc[1]];
        if (index.type != T_INT || !is_item_of(variable, index.payload))
            return &variable;
        pc += 3;
        ticks += 2;
        return &variable.as_array()[index.payload];
    }

    [[gnu::always_inline]] void push(svalue value) { *++sp = value; }

    /// In one store, because the processor cannot forward two narrow ones to the load that moves the value on. The
    /// store goes through the new top: left to itself, the compiler would copy the old one first, to store above it.
    [[gnu::always_inline]] void push_number(std::int32_t number)
    {
        const std::uint64_t bits = std::uint64_t{static_cast<std::uint32_t>(number)} << 32 | T_INT;
        ++sp;
        asm("" : "+r"(sp));
        std::memcpy(sp, &bits, sizeof bits);
    }

    [[gnu::always_inline]] void push_program_string(int index)
    {
        push(shared_string_value(reference_shared_string((&*machine.current_program->string_table)[index])));
    }

    /// Pushes what a variable or an item holds, when that is no number. A string may be shared on the way.
    [[gnu::always_inline]] void push_fetched(svalue& place)
    {
        if (place.type == T_ARRAY) {
            reference_array(place.as_array());
            push(place);
        } else if (place.type == T_OBJECT && !place.as_object().destructed()) {
            reference_object(place.as_object());
            push(place);
        } else if (place.type == T_STRING &&
                   (place.subtype == STR_SHARED ||
                    (place.subtype == STR_MALLOCED && may_index_next(pc) && takes_shared_key(place, pc, sp, fp)))) {
            reference_shared_string(place.as_shared());
            push(place);
        } else if (place.type == T_STRING && place.subtype == STR_MALLOCED && ticks < -max_borrowing_distance &&
                   may_borrow_string(pc)) {
            push({T_STRING, STR_BORROWED, place.payload});
        } else {
            save();
            push(fetch_value(place));
            load_ticks();
        }
    }

    template <typename Count>
    [[gnu::always_inline]] void push_mapping_literal()
    {
        const int size = operand<Count>();
        const int width = operand<Count>();
        save();
        make_mapping_literal(size, width);
        sp = value_stack_top.sp;
    }

    [[gnu::always_inline]] void pop()
    {
        const svalue& top = *sp--;
        if (top.type == T_ARRAY && top.as_array().ref > 1 && top.as_array().ref != array::stuck_count)
            --top.as_array().ref;
        else
            release_value(top);
    }

    /// The top value is an array.
    [[gnu::always_inline]] int pop_size()
    {
        const int size = sp->as_array().size;
        pop();
        return size;
    }

    /// The top value is the key of a mapping, which is mostly a borrowed string.
    [[gnu::always_inline]] void pop_key()
    {
        const svalue& key = *sp--;
        if (key.type != T_STRING || key.subtype != STR_BORROWED)
            release_value(key);
    }

    [[gnu::always_inline]] void jump_forward_if(bool condition) { pc += condition ? 1 + *pc : 1; }
    [[gnu::always_inline]] void jump_backward_if(bool condition) { pc += condition ? -*pc : 1; }
    [[gnu::always_inline]] void jump_far_if(bool condition) { pc += condition ? read_operand<std::int16_t>(pc) : 2; }

    [[gnu::always_inline]] void work(int code, int operands, instruction_worker* function)
    {
        machine.control_sp->efun = static_cast<instruction>(code);
        machine.control_sp->efun_argument_count = operands;
        save();
        sp = function(sp);
        load_ticks();
    }

    [[gnu::always_inline]] void call(const function_location& function, int argument_count)
    {
        save();
        check_room_for_call(function.header, argument_count);
        push_control_frame(function.header.position);
        enter_function(function, argument_count);
        load_position();
        if (tracing.active_bits != 0) [[unlikely]] {
            trace_call(function.header);
            load();
        }
    }

    /// Releases the arguments, the locals and whatever else the running function has left below its result.
    [[gnu::always_inline]] void release_frame_but_result()
    {
        const svalue result = *sp--;
        while (sp >= fp)
            pop();
        push(result);
    }

    [[gnu::always_inline]] void resume_caller()
    {
        pop_control_frame();
        --tracing.call_depth;
        pc = machine.program_counter;
        fp = machine.frame_pointer;
    }
};

} // namespace corvane
