/*
 * Turns the ordered steps of a lambda into one memory block of constants, header and code. Each
 * `add` appends to a byte buffer and numbers the constants and locals it meets; a jump gets an
 * empty operand, because its label may not be placed yet. `finish` comes last, when the labels are
 * known: it fills in the jump distances, allocates the record and copies the constants into it.
 * Until then the constants are held without references of their own, so their source must stay
 * alive.
 */
#include "interpreter/lambda/assembler.h"

#include "values/runtime_error.h"
#include "values/value_stack.h"

#include <algorithm>
#include <new>

namespace corvane {
namespace {

constexpr std::size_t max_locals = 255;
constexpr std::size_t max_constants = 0x10000;
constexpr std::size_t many_constants = lambda_record::many_constants;
constexpr std::size_t header_size = sizeof(lambda_record) - sizeof(lambda_record::first_code_byte);

/// A shared string can be pushed again and again without being copied.
svalue copy_constant(const svalue& value)
{
    if (value.type == T_STRING && value.subtype != STR_SHARED)
        return shared_string_value(share_string_or_raise(value.text()));
    return copy_value(value);
}

/// A record whose constants are all 0.
lambda_record& new_lambda_record(std::size_t constant_count, std::size_t code_size)
{
    void* const block = allocate_block_or_raise(constant_count * sizeof(svalue) + header_size + code_size);
    // The header follows the constants, so its address is the end of the filled slots. They start
    // as 0 so that the record can be released before all of them are set.
    svalue* const header = std::fill_n(static_cast<svalue*>(block), constant_count, int_value(0));
    auto* const lambda = new (header) lambda_record{};
    lambda->ref = 1;
    // The count is capped at many_constants, and a larger true count goes into the slot of that
    // index. add() fills that slot as soon as it is reached, so a finished lambda never has
    // exactly many_constants slots.
    lambda->constant_count = static_cast<std::uint8_t>(std::min(constant_count, many_constants));
    if (constant_count > many_constants)
        lambda->constant(many_constants) = {T_INVALID, 0, static_cast<std::int32_t>(constant_count)};
    return *lambda;
}

} // namespace

lambda_assembler::lambda_assembler(std::span<const svalue> arguments) : argument_count_{arguments.size()}
{
    for (const svalue& argument : arguments) {
        if (argument.type != T_SYMBOL)
            raise_runtime_error("Illegal argument type to lambda()\n");
        if (std::find(locals_.begin(), locals_.end(), argument.as_shared()) != locals_.end())
            raise_runtime_error("Double symbol name in lambda arguments\n");
        add_local(argument.as_shared());
    }
}

void lambda_assembler::add_local(shared_string name)
{
    // Arguments and locals share one numbering, and the instructions have a single byte for it.
    if (locals_.size() == max_locals)
        raise_runtime_error("Too many symbols in lambda()\n");
    locals_.push_back(name);
}

void lambda_assembler::add(const code_fragment& code)
{
    code_.insert(code_.end(), code.bytes().begin(), code.bytes().end());
    if (code_.size() > max_code_size)
        raise_lambda_too_deep();
}

void lambda_assembler::add(const lambda_step::constant& constant)
{
    if (constants_.size() == max_constants)
        raise_lambda_too_deep();
    const auto index = static_cast<int>(constants_.size());
    constants_.push_back(constant.value);
    // From this count on, the next slot is where the record keeps the true one.
    if (constants_.size() == many_constants)
        constants_.push_back({T_INVALID, 0, 0});

    code_fragment code;
    if (index < lambda_record::many_constants) {
        code.add_instruction(OP_LAMBDA_CCONSTANT);
    } else {
        // The long form takes two bytes, the high one first: index 0x0102 is written as 01 02.
        code.add_instruction(OP_LAMBDA_CONSTANT);
        code.add_byte(index >> 8);
    }
    code.add_byte(index);
    add(code);
}

void lambda_assembler::add(const lambda_step::local_variable& variable)
{
    const auto index = static_cast<int>(std::find(locals_.begin(), locals_.end(), variable.name) - locals_.begin());
    // An unknown name becomes a local only when it is a target; any other use raises, even one for
    // effect, which emits no code.
    if (index == std::ssize(locals_)) {
        if (variable.use != lambda_use::target)
            raise_runtime_error("Symbol '%s' not bound\n", variable.name.c_str());
        add_local(variable.name);
    }
    if (variable.use == lambda_use::effect)
        return;
    const bool is_lvalue = variable.use == lambda_use::target || variable.use == lambda_use::container;
    code_fragment code;
    code.add_instruction(is_lvalue ? OP_PUSH_LOCAL_VARIABLE_LVALUE : OP_LOCAL);
    code.add_byte(index);
    add(code);
}

void lambda_assembler::add(const lambda_step::label& label)
{
    if (label.number >= std::ssize(label_positions_))
        label_positions_.resize(label.number + 1);
    label_positions_[label.number] = static_cast<int>(code_.size());
}

void lambda_assembler::add(const lambda_step::jump& jump)
{
    // The operand starts one byte after the opcode, and distances count from there: an operand at
    // 11 and a label at 20 give 9.
    jumps_.push_back({static_cast<int>(code_.size()) + 1, jump.target});
    code_fragment code;
    code.add_instruction(jump.branch);
    code.add_word(0);
    add(code);
}

void lambda_assembler::resolve_jumps()
{
    for (const pending_jump& jump : jumps_) {
        const int distance = label_positions_[jump.target.number] - jump.operand_position;
        if (!std::in_range<std::int16_t>(distance))
            raise_runtime_error("Too long branch inside lambda()\n");
        write_operand(&code_[jump.operand_position], static_cast<std::int16_t>(distance));
    }
}

svalue lambda_assembler::finish()
{
    resolve_jumps();
    lambda_record& lambda = new_lambda_record(constants_.size(), code_.size());
    // From here the closure owns the record, so an error while copying a constant releases it.
    owned_value closure{closure_value(CLOSURE_KIND_UNBOUND_LAMBDA, lambda)};
    lambda.argument_count = static_cast<std::uint8_t>(argument_count_);
    lambda.local_count = static_cast<std::uint8_t>(locals_.size() - argument_count_);
    std::copy(code_.begin(), code_.end(), lambda.code());
    for (int index = 0; index < std::ssize(constants_); ++index) {
        // This slot already holds the true count, which the placeholder must not overwrite.
        if (index != lambda_record::many_constants)
            lambda.constant(index) = copy_constant(constants_[index]);
    }
    return closure.take();
}

} // namespace corvane
