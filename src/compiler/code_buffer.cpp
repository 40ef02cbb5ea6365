/*
 * Holds the compiled code as one growing vector of bytes, each paired with its source position.
 * The emitting functions append with the current emitting_position and all end in emit_byte(),
 * which tests the size limit. Patching changes values and leaves origins alone, while cutting and
 * pasting carry the origins along.
 */
#include "compiler/code_buffer.h"

#include "compiler/compile_errors.h"
#include "values/value_stack.h"

namespace corvane {

std::span<const emitted_byte> emitted_code()
{
    return code_buffer.code;
}

int code_size()
{
    return static_cast<int>(code_buffer.code.size());
}

void emit_byte(int value)
{
    code_buffer.code.push_back({static_cast<code_byte>(value), code_buffer.emitting_position});
    // The byte is already counted here, so code of exactly max_code_size bytes still passes.
    if (code_size() > max_code_size)
        stop_compiling("Program too large");
}

void emit_short(int value)
{
    // The low byte goes first, and emit_byte() drops the higher bits: 0x1234 is written as 34 12.
    emit_byte(value);
    emit_byte(value >> 8);
}

void emit_long(std::int32_t value)
{
    emit_short(value);
    emit_short(value >> 16);
}

void emit_instruction(instruction operation)
{
    // Instruction first_escaped_instruction + 3 becomes OP_ESCAPE followed by 3.
    if (operation >= first_escaped_instruction)
        emit_byte(OP_ESCAPE);
    emit_byte(operation % first_escaped_instruction);
}

void paste_code(std::span<const emitted_byte> fragment)
{
    code_buffer.code.insert(code_buffer.code.end(), fragment.begin(), fragment.end());
}

code_byte read_byte(int position)
{
    return code_buffer.code[position].value;
}

void patch_byte(int position, int value)
{
    code_buffer.code[position].value = static_cast<code_byte>(value);
}

void patch_short(int position, int value)
{
    patch_byte(position, value);
    patch_byte(position + 1, value >> 8);
}

void truncate_code(int size)
{
    code_buffer.code.resize(size);
}

code_fragment cut_code(int first, int end)
{
    code_fragment fragment(code_buffer.code.begin() + first, code_buffer.code.begin() + end);
    code_buffer.code.erase(code_buffer.code.begin() + first, code_buffer.code.begin() + end);
    return fragment;
}

void insert_code_space(int position, int count)
{
    // `position` has to be at least 1, because the byte in front of it is read.
    code_buffer.code.insert(code_buffer.code.begin() + position, count, {0, code_buffer.code[position - 1].origin});
}

int emit_function_header(shared_string name, type_code return_type, int argument_count)
{
    // The name takes four bytes and the type one, so a header begun at 100 returns 105, the
    // position of the argument count. The 0 behind that is the number of locals.
    emit_long(name.offset());
    emit_byte(return_type);
    const int header = code_size();
    emit_byte(argument_count);
    emit_byte(0);
    return header;
}

void forget_code()
{
    code_buffer.code = code_fragment{};
    code_buffer.emitting_position = {};
}

} // namespace corvane
