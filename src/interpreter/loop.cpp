// The loop of the byte-code machine.
//
// Who owns what: every value on the stack holds its own reference. An instruction
// takes over those of its operands, and either releases them or passes them on
// to where it stores them. Until it can no longer raise it leaves them on the
// stack, where an error finds and releases them.
//
// Most values are consumed by the very next instruction, so the loop does not
// always push them. It dispatches in one of three states, each with its own table:
//
//     on_stack     everything is on the stack
//     with_number  the top value is the number in `number`
//     with_place   the top value is a plain lvalue to `place`
//
// An instruction that has no use for the state it meets pushes that value first.
#include "compiler/simul_efuns.h"
#include "interpreter/closure.h"
#include "interpreter/control_instructions.h"
#include "interpreter/efun_arguments.h"
#include "interpreter/loop_dispatch.h"
#include "interpreter/loop_registers.h"
#include "interpreter/operators.h"
#include "values/lvalue.h"

#include <algorithm>

namespace corvane {
namespace {

// How one instruction is carried out by a function. A null function means there is none, and the
// loop refuses the code.
struct worker_entry {
    instruction_worker* function = nullptr;
    // How many values on the stack the function takes, or `counted`.
    int operands = 0;
};

/// As the number of operands: a byte behind the instruction has it.
constexpr int counted = -1;

constexpr auto workers = [] {
    // Escaped instructions are numbered from first_escaped_instruction by the byte behind the
    // escape, so the table has room for every value of that byte. An efun that takes a fixed
    // number of arguments has no count byte in the code.
    std::array<worker_entry, first_escaped_instruction + UINT8_MAX + 1> table{};
#define WORKER(id, name, arguments, operands, function, ...) table[OP_##id] = {function, operands};
#define EFUN(id, name, fewest, most, last, result, types, mode)                                                        \
    if (instruction_numbering::mode)                                                                                   \
        table[OP_##id] = {efun_##name, (fewest) == (most) ? (fewest) : counted};
#include "compiler/instruction_list.def"
    return table;
}();

/// Where each instruction is carried out, in each state.
struct dispatch_tables {
    const void* on_stack[instruction_count];
    const void* with_number[instruction_count];
    // Shorter than the others, because escaped codes are dispatched only by ESCAPE, which does so
    // with everything on the stack.
    const void* with_place[first_escaped_instruction];
};

svalue& virtual_variable(int index)
{
    // The index is relative to the current program and is translated for that of the running
    // object, which holds the variables.
    return machine.running_object
        ->variables()[virtual_variable_index(*machine.running_object->program, *machine.current_program, index)];
}

[[gnu::always_inline]] inline svalue& lambda_constant(int index)
{
    // The constants are found through the function header of the current frame, so these
    // instructions work only in the code of a lambda.
    return lambda_record::of_function_header(machine.control_sp->function_header).constant(index);
}

/// Whether a value of the mapping outlives both operands: somebody else holds the mapping, and it is not the key.
[[gnu::always_inline]] inline bool is_plain_lookup(const svalue& container, const svalue& key)
{
    // With another holder the stack's reference can be dropped without freeing the mapping. A
    // mapping with no values per key has nothing to point to.
    return container.type == T_MAPPING && container.as_mapping().ref > 1 && container.as_mapping().num_values > 0 &&
           (key.type == T_STRING || key.type == T_INT || key.type == T_OBJECT);
}

} // namespace

// clang-format off

// The addresses of labels go into a static, which is as it should be.
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif

// Runs until a frame marked leaves_interpreter returns or a catch body ends. The registers in `m`
// are working copies: m.save() publishes them before a call that needs the machine's state, and
// m.load() fetches them again when that call may have changed it.
[[gnu::noinline]] void interpret_instructions()
{
    // Filled on the first call, since the addresses of labels can be taken only inside this
    // function.
    static dispatch_tables tables;
    if (!tables.on_stack[0]) [[unlikely]] {
        // The defaults come first and the instructions with code of their own overwrite them. An
        // instruction missing from the lists below thus still reaches its worker, after the number
        // or place has been pushed.
        std::fill_n(tables.on_stack, instruction_count, &&worker);
        std::fill_n(tables.with_number, instruction_count, &&push_number_for_worker);
        std::fill_n(tables.with_place, first_escaped_instruction, &&push_place);
#define INLINE(id, name, arguments, mode, ...)  \
        if (instruction_numbering::mode)        \
            tables.on_stack[OP_##id] = &&on_stack_##id, tables.with_number[OP_##id] = &&with_number_##id;
#include "compiler/instruction_list.def"
#define SHORT_CUT(id) tables.with_place[OP_##id] = &&with_place_##id
        SHORT_CUT(ASSIGN), SHORT_CUT(VOID_ASSIGN), SHORT_CUT(VOID_ADD_EQ), SHORT_CUT(INDEX_LVALUE);
        SHORT_CUT(ADD_EQ), SHORT_CUT(SUBTRACT_EQ);
        SHORT_CUT(INC), SHORT_CUT(DEC), SHORT_CUT(PRE_INC), SHORT_CUT(PRE_DEC), SHORT_CUT(POST_INC), SHORT_CUT(POST_DEC);
        // An efun with a short cut for one state only; with a number at hand it goes to its
        // worker.
        tables.on_stack[OP_SIZEOF] = &&on_stack_SIZEOF;
    }

    loop_registers m;
    m.load();
    // Means the top value only in the state with_number; elsewhere it is free for scratch use.
    std::int32_t number = 0;
    // Valid only in the state with_place. It owns no reference, so nothing may free what it points
    // into before it is used.
    svalue* place = nullptr;
    std::int32_t left;
    int code;
    NEXT(on_stack);

    // Constants

    INSTRUCTION(CONST0) number = 0; NEXT(with_number);
    INSTRUCTION(CONST1) number = 1; NEXT(with_number);
    INSTRUCTION(CLIT) number = *m.pc++; NEXT(with_number);
    INSTRUCTION(NCLIT) number = -*m.pc++; NEXT(with_number);
    INSTRUCTION(NUMBER) number = m.operand<std::int32_t>(); NEXT(with_number);
    INSTRUCTION(CSTRING0) m.push_program_string(*m.pc++); NEXT(on_stack);
    // The instruction supplies the high part of the index: the byte 0x2A gives string 0x12A.
    INSTRUCTION(CSTRING1) m.push_program_string(0x100 + *m.pc++); NEXT(on_stack);
    INSTRUCTION(CSTRING2) m.push_program_string(0x200 + *m.pc++); NEXT(on_stack);
    INSTRUCTION(CSTRING3) m.push_program_string(0x300 + *m.pc++); NEXT(on_stack);
    INSTRUCTION(STRING) m.push_program_string(m.operand<std::uint16_t>()); NEXT(on_stack);
    INSTRUCTION(LAMBDA_CCONSTANT) READ(lambda_constant(*m.pc++));
    // The high byte comes first: 1 and 2 give constant 258.
    INSTRUCTION(LAMBDA_CONSTANT) m.pc += 2; READ(lambda_constant(m.pc[-2] << 8 | m.pc[-1]));

    INSTRUCTION(FLOAT)
        number = m.operand<std::int32_t>();
        // The 32-bit part stands first in the code but last in the value, so it has been read
        // beforehand.
        m.push({T_FLOAT, m.operand<std::int16_t>(), number});
        NEXT(on_stack);

    // The string is pushed and then relabelled in place, so the symbol takes over its reference.
    // The byte behind the index becomes the subtype.
    INSTRUCTION(SYMBOL)
        m.push_program_string(m.operand<std::uint16_t>());
        *m.sp = {T_SYMBOL, *m.pc++, m.sp->payload};
        NEXT(on_stack);

    INSTRUCTION(CLOSURE)
        number = m.operand<std::uint16_t>();
        m.save();
        m.push(make_closure_literal(number));
        NEXT(on_stack);

    INSTRUCTION(AGGREGATE)
        number = m.operand<std::uint16_t>();
        m.save();
        make_array_literal(number);
        // make_array_literal works on the machine's own stack, so the local pointer has to be
        // fetched again.
        m.sp = value_stack_top.sp;
        NEXT(on_stack);

    INSTRUCTION(M_CAGGREGATE) m.push_mapping_literal<std::uint8_t>(); NEXT(on_stack);
    INSTRUCTION(M_AGGREGATE) m.push_mapping_literal<std::uint16_t>(); NEXT(on_stack);

    // Variables and items

    INSTRUCTION(LOCAL) READ_OR_INDEX(m.fp[*m.pc++]);
    INSTRUCTION(IDENTIFIER) READ_OR_INDEX(machine.current_variable_base[*m.pc++]);
    INSTRUCTION(VIRTUAL_VARIABLE) READ(virtual_variable(*m.pc++));
    INSTRUCTION(DUP) READ(*m.sp);
    LVALUE(PUSH_LOCAL_VARIABLE_LVALUE, m.fp[*m.pc++]);
    LVALUE(PUSH_IDENTIFIER_LVALUE, machine.current_variable_base[*m.pc++]);
    // Nothing is pushed; `place` points at the variable itself.
    INSTRUCTION(PUSH_VIRTUAL_VARIABLE_LVALUE) place = &virtual_variable(*m.pc++); NEXT(with_place);

    on_stack_POP_VALUE:
        m.pop();
    // A number in the register was never pushed and holds no reference, so dropping it takes no
    // work.
    with_number_POP_VALUE:
        NEXT(on_stack);

    WITH_NUMBER(INDEX, any_index)
        if (is_item_of(*m.sp, number) && m.sp->as_array().ref > 1) {
            // Somebody else holds the array too, so the item outlives this reference.
            array& items = m.sp--->as_array();
            // Subtracts 1, or 0 when the count is stuck and must not change.
            items.ref -= items.ref != array::stuck_count;
            READ(items[number]);
        }
        // No short cut for arrays applies, so both operands go to the stack, where any_index
        // expects them.
        m.push_number(number);
    any_index:
        if (is_plain_lookup(m.sp[-1], *m.sp)) {
            m.save();
            svalue* const value = find_mapping_entry(m.sp[-1].as_mapping(), *m.sp);
            // The key goes while the mapping still has its reference on the stack. `value` stays
            // valid because another holder keeps the mapping.
            m.pop_key();
            CHECK(m.sp->as_mapping().ref > 1);
            // Dropped without a test for zero, which is why the count was checked just before.
            --m.sp--->as_mapping().ref;
            if (value)
                READ(*value);
            // A key that is not in the mapping reads as 0.
            number = 0;
            NEXT(with_number);
        }
        m.work(OP_INDEX, 2, operator_index);
        NEXT(on_stack);

    with_place_INDEX_LVALUE:
        // A bare pointer is kept only if the following code uses it at once. Otherwise a proper
        // lvalue is pushed, which can outlive other instructions.
        if (!uses_lvalue_at_once(m.pc)) [[unlikely]]
            goto push_place;
        // Moves the pointer from the array to its item and drops the index, which as a number owns
        // nothing. An assignment to x[2][1] takes two such moves and creates no lvalue on the
        // stack.
        if (m.sp->type == T_INT && is_item_of(*place, m.sp->payload)) {
            place = &place->as_array()[m.sp--->payload];
            NEXT(with_place);
        }
        if (place->type != T_MAPPING || place->as_mapping().num_values == 0)
            goto push_place;
        m.save();
        {
            // The result is used without a test for null, unlike that of the lookup in INDEX,
            // since a target needs an entry. The key is popped only afterwards because the
            // insertion reads it.
            svalue* const value = insert_mapping_entry(place->as_mapping(), *m.sp);
            m.pop_key();
            place = value;
        }
        NEXT(with_place);

    on_stack_SIZEOF:
        // Other types go to the worker, with the operand still untouched on the stack.
        if (m.sp->type != T_ARRAY)
            goto worker;
        number = m.pop_size();
        NEXT(with_number);

    // Assignments

    with_place_VOID_ASSIGN:
        // Numbers own nothing, so copying the payload is enough.
        if (m.sp->type == T_INT && place->type == T_INT) {
            place->payload = m.sp--->payload;
            NEXT(on_stack);
        }
        // A variable that holds an lvalue must be assigned through, and a transient value cannot
        // be stored as it is. Both are left to the worker.
        if (place->type == T_LVALUE || is_transient(*m.sp))
            goto push_place;
        // The new value is in place before the old one is released, so whatever the release sets
        // off finds no dead value there. The stack's reference passes to the place, and no count
        // changes.
        release_value(std::exchange(*place, *m.sp--));
        NEXT(on_stack);

    // Only the payload is written, so the value must be a number too. It stays in `number` as the
    // result of the expression.
    WITH_NUMBER_AT_PLACE(ASSIGN)
        if (m.sp->type != T_INT)
            goto push_place;
        place->payload = number = m.sp--->payload;
        NEXT(with_number);

    // Leaves no result, so the loop goes on with everything on the stack, unlike ADD_EQ.
    WITH_NUMBER_AT_PLACE(VOID_ADD_EQ)
        if (m.sp->type != T_INT)
            goto push_place;
        place->payload = wrapping_add(place->payload, m.sp--->payload);
        NEXT(on_stack);

    WITH_NUMBER_AT_PLACE(ADD_EQ)
        if (m.sp->type != T_INT)
            goto push_place;
        // Signed overflow is undefined in C++, hence the wrapping functions: 2147483647 plus 1
        // gives -2147483648.
        number = place->payload = wrapping_add(place->payload, m.sp--->payload);
        NEXT(with_number);

    WITH_NUMBER_AT_PLACE(SUBTRACT_EQ)
        if (m.sp->type != T_INT)
            goto push_place;
        number = place->payload = wrapping_subtract(place->payload, m.sp--->payload);
        NEXT(with_number);

    WITH_NUMBER_AT_PLACE(INC) place->payload = wrapping_add(place->payload, 1); NEXT(on_stack);
    WITH_NUMBER_AT_PLACE(DEC) place->payload = wrapping_add(place->payload, -1); NEXT(on_stack);
    WITH_NUMBER_AT_PLACE(PRE_INC) number = place->payload = wrapping_add(place->payload, 1); NEXT(with_number);
    WITH_NUMBER_AT_PLACE(PRE_DEC) number = place->payload = wrapping_add(place->payload, -1); NEXT(with_number);
    // `number` takes the old value before the new one is stored: from 5 the result is 5 and the
    // place holds 6.
    WITH_NUMBER_AT_PLACE(POST_INC) place->payload = wrapping_add(number = place->payload, 1); NEXT(with_number);
    WITH_NUMBER_AT_PLACE(POST_DEC) place->payload = wrapping_add(number = place->payload, -1); NEXT(with_number);

    // Arithmetic and comparison

    ARITHMETIC(ADD, true, wrapping_add(left, number));
    ARITHMETIC(SUBTRACT, true, wrapping_subtract(left, number));
    ARITHMETIC(MULTIPLY, true, wrapping_multiply(left, number));
    // Only positive divisors are handled here. That leaves out zero, and also -1, by which the
    // smallest integer cannot be divided; operator_arithmetic takes the rest.
    ARITHMETIC(DIVIDE, number > 0, left / number);
    ARITHMETIC(MODULO, number > 0, left % number);
    ARITHMETIC(AND, true, left & number);
    ARITHMETIC(OR, true, left | number);
    ARITHMETIC(XOR, true, left ^ number);
    ARITHMETIC(LSH, true, shift_left(left, number));
    ARITHMETIC(RSH, true, shift_right(left, number));
    COMPARISON(LT, <);
    COMPARISON(GT, >);
    COMPARISON(LE, <=);
    COMPARISON(GE, >=);
    COMPARISON(EQ, ==);
    COMPARISON(NE, !=);

    push_number_for_arithmetic:
        m.push_number(number);
    any_arithmetic:
        // All arithmetic instructions share this call, and the code just behind the program
        // counter tells the function which one is meant.
        m.work(m.pc[-1], 2, operator_arithmetic);
        NEXT(on_stack);

    push_number_for_comparison:
        m.push_number(number);
    any_comparison:
        m.work(m.pc[-1], 2, operator_comparison);
        NEXT(on_stack);

    // Truth and branches

    WITH_NUMBER(NOT, true_value) number = number == 0; NEXT(with_number);
    WITH_NUMBER(BRANCH_WHEN_ZERO, true_value) m.jump_forward_if(number == 0); NEXT(on_stack);
    WITH_NUMBER(BRANCH_WHEN_NON_ZERO, true_value) m.jump_forward_if(number != 0); NEXT(on_stack);
    WITH_NUMBER(BBRANCH_WHEN_ZERO, true_value) m.jump_backward_if(number == 0); NEXT(on_stack);
    WITH_NUMBER(BBRANCH_WHEN_NON_ZERO, true_value) m.jump_backward_if(number != 0); NEXT(on_stack);
    WITH_NUMBER(LBRANCH_WHEN_ZERO, true_value) m.jump_far_if(number == 0); NEXT(on_stack);
    WITH_NUMBER(LBRANCH_WHEN_NON_ZERO, true_value) m.jump_far_if(number != 0); NEXT(on_stack);
    INSTRUCTION(BRANCH) m.jump_forward_if(true); NEXT(on_stack);
    INSTRUCTION(LBRANCH) m.jump_far_if(true); NEXT(on_stack);
    // The operand counts from the start of the program's code, not from the current position.
    INSTRUCTION(JUMP) m.pc = machine.current_program->code.get() + read_operand<std::uint16_t>(m.pc); NEXT(on_stack);

    // Zero decides: it stays as the result and the rest is skipped. In 3 && x the 3 is simply
    // forgotten and x is evaluated on an empty slot.
    WITH_NUMBER(LAND, true_value)
        m.jump_forward_if(number == 0);
        if (number == 0)
            NEXT(with_number);
        NEXT(on_stack);

    WITH_NUMBER(LOR, true_value_decides)
        m.jump_forward_if(number != 0);
        if (number != 0)
            NEXT(with_number);
        NEXT(on_stack);

    // For LOR the value itself is the result, so it stays on the stack; true_value would replace
    // it by 1.
    true_value_decides:
        m.jump_forward_if(true);
        NEXT(on_stack);

    true_value: // whatever is not a number is as true as 1
        // The value is released and the same instruction dispatched again with a number, so !"abc"
        // becomes !1, which is 0.
        m.pop();
        number = 1;
        DISPATCH(with_number, m.pc[-1]);

    // Switches

    INSTRUCTION(SWITCH)
        m.save();
        m.pc = enter_switch(m.pc);
        // enter_switch takes its operand from the machine's stack, so the local pointer is fetched
        // again.
        m.sp = value_stack_top.sp;
        NEXT(on_stack);

    // The entry at break_pointer holds the address to go on at, and is removed by the same step.
    INSTRUCTION(BREAK)
        m.pc = &machine.break_pointer++->as<const code_byte>();
        NEXT(on_stack);

    INSTRUCTION(BREAKN_CONTINUE)
        machine.break_pointer += *m.pc++;
        goto on_stack_BREAK_CONTINUE;

    INSTRUCTION(BREAK_CONTINUE)
        ++machine.break_pointer;
        m.pc += read_operand<std::uint16_t>(m.pc);
        NEXT(on_stack);

    // Calls

    INSTRUCTION(CALL_FUNCTION_BY_ADDRESS) {
        // The index in the code is relative to the current program; the offset turns it into one
        // for the running object's program. With an offset of 10, function 4 is number 14.
        const int index = m.operand<std::uint16_t>() + machine.current_function_offset;
        m.call(locate_function(*machine.running_object->program, index), *m.pc++);
        NEXT(on_stack);
    }

    INSTRUCTION(CALL_EXPLICIT_INHERITED) {
        // Read in two statements because the order within one argument list would be up to the
        // compiler.
        const int inherit = m.operand<std::uint16_t>();
        const int index = m.operand<std::uint16_t>();
        m.call(locate_inherited_function(inherit, index), *m.pc++);
        NEXT(on_stack);
    }

    INSTRUCTION(SIMUL_EFUN) {
        const int index = *m.pc++;
        // The count byte is present only for varargs functions. For the others
        // plan_simul_efun_call has filled up the arguments to the declared number.
        const int count = simul_efuns.simul_efun_table[index].is_varargs() ? *m.pc++ : simul_efuns.simul_efun_table[index].argument_count;
        m.save();
        run_simul_efun(index, count);
        m.load();
        NEXT(on_stack);
    }

    // Shares the way of RETURN by putting the result into the register.
    INSTRUCTION(RETURN0)
        number = 0;
        goto with_number_RETURN;

    WITH_NUMBER(RETURN, return_any_value)
        while (m.sp >= m.fp && m.sp->type == T_INT)
            --m.sp;
        // Both conditions are tested at once: neither a frame that leaves the interpreter nor
        // tracing may take the short way.
        if (m.sp < m.fp && (machine.control_sp->leaves_interpreter | tracing.active_bits) == 0) {
            m.resume_caller();
            NEXT(with_number);
        }
        // Something in the frame needs releasing, or the return needs more care, so the result
        // goes on top of what is left.
        m.push_number(number);

    return_any_value:
        if (is_transient(*m.sp)) { // it may depend on a local
            m.save();
            *m.sp = place_value(take_value(*m.sp));
        }
        // Must follow the conversion above, which may still need a local.
        m.release_frame_but_result();
        // The C++ caller gets control back here, before resume_caller has been applied to the
        // frame.
        if (machine.control_sp->leaves_interpreter != 0) {
            m.save();
            return;
        }
        m.resume_caller();
        if (tracing.active_bits != 0) [[unlikely]] {
            m.save();
            trace_return();
            m.load();
        }
        NEXT(on_stack);

    INSTRUCTION(CATCH) {
        // The body begins behind the byte that tells how far to jump.
        const code_byte* const body = m.pc + 1;
        // Done before saving, so that execution goes on behind the body however run_catch ends.
        m.jump_forward_if(true);
        m.save();
        run_catch(body);
        m.load();
        NEXT(on_stack);
    }

    // Ends this run of the loop rather than the function being executed.
    INSTRUCTION(END_CATCH)
        m.save();
        return;

    // Efuns, and everything else that a function carries out

    INSTRUCTION(ESCAPE)
        code = first_escaped_instruction + *m.pc++;
        // These three change the course of this very loop, so they have labels here instead of
        // workers.
        if (code == OP_END_CATCH || code == OP_BREAK_CONTINUE || code == OP_BREAKN_CONTINUE)
            DISPATCH(on_stack, code);
        goto worker_for_code;

    // Turns the pointer into a value on the stack and dispatches the same instruction again, now
    // from the table on_stack.
    push_place:
        m.push(lvalue_to(*place));
        DISPATCH(on_stack, m.pc[-1]);

    push_number_for_worker:
        m.push_number(number);
    worker:
        code = m.pc[-1];
    // Escaped instructions enter here, because the byte behind the program counter is only part of
    // their code.
    worker_for_code:
        if (!workers[code].function) [[unlikely]] {
            // Saved first, so that the error finds the position and the stack as they are.
            m.save();
            refuse_instruction(code);
        }
        // The count byte is read before m.work begins, so the program counter already stands at
        // the next instruction.
        m.work(code, workers[code].operands == counted ? *m.pc++ : workers[code].operands, workers[code].function);
        NEXT(on_stack);

    // Codes that the compilers never emit. Having no worker, they are refused.
    INSTRUCTION(ILLEGAL) goto worker;
    INSTRUCTION(MAPPING) goto worker;

    // The evaluation limit, and tracing

    examine_with_place:
        m.push(lvalue_to(*place));
        goto examine_on_stack;
    examine_with_number:
        m.push_number(number);
    examine_on_stack:
        // Steps over the code of the instruction, so that m.pc[-1] names it below, as every label
        // expects.
        ++m.pc;
        m.save();
        examine_instruction();
        m.load();
        // Whatever was in a register has been pushed by now, so the instruction starts from the
        // state on_stack.
        DISPATCH(on_stack, m.pc[-1]);
}

// clang-format on

} // namespace corvane
