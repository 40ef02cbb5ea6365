/*
 * Emits the instructions for literal values, with short forms for small operands, and returns for
 * each an expression with its start and type. Strings go into the program's string table first,
 * and the code carries their index. For arrays and mappings the contents are counted through the
 * add functions, and emit_array or emit_mapping then closes them with that count. Two adjacent
 * string literals can be merged afterwards, which relies on what emit_string noted in its result.
 */
#include "compiler/literal_code.h"

#include "compiler/code_buffer.h"
#include "compiler/compile_errors.h"
#include "compiler/program_strings.h"
#include "compiler/type_checks.h"
#include "compiler/variable_table.h"
#include "values/array.h"

namespace corvane {
namespace {

/// Each of OP_CSTRING0 to OP_CSTRING3 reaches this many strings with its one byte.
constexpr int strings_per_page = 256;
constexpr int short_string_size = 2;

/// Joining copies both texts, so without a limit a long sum would take quadratic time.
constexpr std::size_t longest_combined_string = 4096;

/// The text of an expression that is nothing but one of those instructions; else none.
shared_string short_string_between(const expression& value, int end)
{
    // The two bytes are the instruction and its index, so a longer stretch holds other code as
    // well.
    if (value.last < OP_CSTRING0 || value.last > OP_CSTRING3 || end - value.start != short_string_size)
        return {};
    // OP_CSTRING1 with the byte 44 means string 1 * 256 + 44 = 300.
    return prog_strings()[(value.last - OP_CSTRING0) * strings_per_page + read_byte(end - 1)];
}

} // namespace

// Zero is typed TYPE_MIXED, while every other number is TYPE_INT. A negative number takes the long
// form, however small.
expression emit_number(std::int32_t number)
{
    const int start = code_size();
    if (number == 0) {
        emit_instruction(OP_CONST0);
        return {start, TYPE_MIXED, OP_CONST0};
    }
    if (number == 1) {
        emit_instruction(OP_CONST1);
        return {start, TYPE_INT, OP_CONST1};
    }
    if (number > 0 && number <= max_byte_operand) {
        emit_instruction(OP_CLIT);
        emit_byte(number);
        return {start, TYPE_INT, OP_CLIT};
    }
    emit_instruction(OP_NUMBER);
    emit_long(number);
    return {start, TYPE_INT};
}

expression emit_float(double number)
{
    const int start = code_size();
    // The number goes into the code as the two parts of its svalue, payload first.
    const svalue value = float_value(number);
    emit_instruction(OP_FLOAT);
    emit_long(value.payload);
    emit_short(value.subtype);
    return {start, TYPE_FLOAT};
}

expression emit_string(shared_string text)
{
    const auto [index, added] = store_prog_string(text);
    expression literal{.start = code_size(), .type = TYPE_STRING, .added_string = added};
    // Index 300 lies on page 1. From 1024 on, OP_STRING takes the whole index, and as `last` is
    // not set then, such a literal is not merged later.
    if (const int page = index / strings_per_page; page <= OP_CSTRING3 - OP_CSTRING0) {
        literal.last = static_cast<instruction>(OP_CSTRING0 + page);
        emit_instruction(literal.last);
        emit_byte(index);
    } else {
        emit_instruction(OP_STRING);
        emit_short(index);
    }
    return literal;
}

expression emit_symbol(symbol_literal symbol)
{
    const int start = code_size();
    const int index = store_prog_string(symbol.name).index;
    // An index below 256 fits OP_CSTRING0, so one quote can be applied to the name as a string;
    // otherwise index and quotes are operands.
    if (symbol.quotes == 1 && index < strings_per_page) {
        emit_string(symbol.name);
        emit_instruction(OP_QUOTE);
    } else {
        emit_instruction(OP_SYMBOL);
        emit_short(index);
        emit_byte(symbol.quotes);
    }
    return {start, TYPE_SYMBOL};
}

expression emit_closure(int number)
{
    const int start = code_size();
    emit_instruction(OP_CLOSURE);
    emit_short(closure_operand(number));
    return {start, TYPE_CLOSURE};
}

// Takes `left` to end where `right` starts, and `right` to end the code. The result is a string
// literal again, so a longer sum is folded step by step.
std::optional<expression> combine_string_literals(const expression& left, const expression& right)
{
    const shared_string first = short_string_between(left, right.start);
    const shared_string second = short_string_between(right, code_size());
    if (!first || !second || first.view().size() + second.view().size() > longest_combined_string)
        return std::nullopt;

    // The texts are joined before either string is retracted. The right one is retracted first
    // because, if both were added, it is the last in the table.
    begin_joined_string(first);
    extend_joined_string(second);
    if (right.added_string)
        retract_last_string();
    if (left.added_string)
        retract_last_string();
    truncate_code(left.start);
    return emit_string(joined_string());
}

aggregate_contents add_array_element(aggregate_contents elements, const expression& element)
{
    refuse_stored_reference(element);
    ++elements.count;
    return elements;
}

aggregate_contents add_mapping_entry(aggregate_contents entries, int value_count)
{
    // The first entry sets the width that the later ones must match; an empty mapping keeps the 1
    // from empty_aggregate.
    if (entries.count == 0)
        entries.values_per_key = value_count;
    else if (value_count != entries.values_per_key)
        print_compile_error("Inconsistent number of values in mapping literal");
    ++entries.count;
    return entries;
}

expression emit_array(aggregate_contents elements, int quotes)
{
    if (elements.count > max_array_size)
        print_compile_error("Illegal array size");
    emit_instruction(OP_AGGREGATE);
    emit_short(elements.count);
    for (int quote = 0; quote < quotes; ++quote)
        emit_instruction(OP_QUOTE);
    return {elements.start, quotes > 0 ? TYPE_QUOTED_ARRAY : TYPE_MIXED_ARRAY};
}

expression emit_mapping(aggregate_contents entries)
{
    // Both operands are written in the same size, so a few keys with very many values each need
    // the long form too.
    const int larger_count = std::max(entries.count, entries.values_per_key);
    if (larger_count > max_short_operand)
        print_compile_error("Illegal mapping size");
    if (larger_count <= max_byte_operand) {
        emit_instruction(OP_M_CAGGREGATE);
        emit_byte(entries.count);
        emit_byte(entries.values_per_key);
    } else {
        emit_instruction(OP_M_AGGREGATE);
        emit_short(entries.count);
        emit_short(entries.values_per_key);
    }
    return {entries.start, TYPE_MAPPING};
}

// add_mapping_entry sees only a count, so it cannot make this check itself.
void refuse_stored_reference(const expression& value)
{
    if (is_reference_type(value.type))
        print_compile_error("Can't trace reference assignments.\n");
}

} // namespace corvane
