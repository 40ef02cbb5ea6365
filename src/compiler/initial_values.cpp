/*
 * Builds constant initializers at compile time on a value stack. Between begin_initial_value and
 * end_initial_value, the push functions add constants or fold the topmost ones into an array or an
 * alist, until one value is left for the variable. Each value on the stack owns its reference, and
 * folding releases whatever the result has not taken over. Closures that have a record are also
 * kept in a second list, through which finish_initial_closures corrects their numbers later.
 */
#include "compiler/initial_values.h"

#include "compiler/compile_errors.h"
#include "compiler/compile_services.h"
#include "compiler/type_checks.h"
#include "compiler/variable_table.h"
#include "lexer/identifiers.h"
#include "values/alist.h"
#include "values/closure_record.h"
#include "values/mapping.h"
#include "values/runtime_error.h"

#include <algorithm>

namespace corvane {
namespace {

struct initial_value_stack {
    std::vector<svalue> stack;

    /// One reference to each closure that names a function or a variable.
    std::vector<svalue> unresolved_closures;
};
initial_value_stack initial_values;

std::span<svalue> topmost(int count)
{
    return std::span{initial_values.stack}.last(count);
}

/// Replaces the topmost `count` values by what `make` returns; by 0 when memory is short.
template <typename Make>
void replace_topmost(int count, Make make)
{
    // This stays 0 when `make` raises an error. The old values are released only after `make` has
    // read them, so whatever it takes out of them must not be left there to be released again.
    svalue made = zero_svalue;
    if (!run_without_raising([&] { made = make(); }))
        stop_for_want_of_memory();
    release_values(topmost(count));
    initial_values.stack.resize(initial_values.stack.size() - count);
    initial_values.stack.push_back(made);
}

type_code type_of(const svalue& value)
{
    switch (value.type) {
    case T_INT:
        // 0 counts as mixed and not as int, so `string s = 0` is checked as mixed against string.
        return value.is_zero() ? TYPE_MIXED : TYPE_INT;
    case T_STRING:
        return TYPE_STRING;
    case T_ARRAY:
        return TYPE_MIXED_ARRAY;
    case T_MAPPING:
        return TYPE_MAPPING;
    case T_FLOAT:
        return TYPE_FLOAT;
    case T_CLOSURE:
        return TYPE_CLOSURE;
    case T_SYMBOL:
        return TYPE_SYMBOL;
    case T_QUOTED_ARRAY:
        return TYPE_QUOTED_ARRAY;
    default:
        fatal_error("Bad svalue type at compile time.\n");
    }
}

/// The arrays that order_alist is to order, or none when they will not do.
std::span<svalue> alist_columns(std::span<svalue> arguments)
{
    // The columns may come separately or as one array of arrays: for arrays a and b,
    // order_alist(a, b) and order_alist(({ a, b })) give the same two. The size is tested first
    // because an empty array has no item 0.
    const bool is_one_alist = arguments.size() == 1 && arguments[0].type == T_ARRAY &&
                              arguments[0].as_array().size > 0 && arguments[0].as_array()[0].type == T_ARRAY;
    const std::span<svalue> columns = is_one_alist ? arguments[0].as_array().items() : arguments;
    if (columns.empty())
        print_compile_error("missing argument for order_alist");
    for (int index = 0; index < std::ssize(columns); ++index) {
        if (columns[index].type != T_ARRAY || columns[index].as_array().size != columns[0].as_array().size) {
            compile_error_formatted("bad data array %d for alist", index + 1);
            return {};
        }
    }
    return columns;
}

} // namespace

void begin_initial_value(const declaration& variable)
{
    declare_variable({variable.modifiers | FUNC_VARARGS, variable.type, variable.name});
}

void end_initial_value(const declaration& variable, instruction operation)
{
    check_initialization_operator(operation);
    check_type(type_codes_compatible(variable.type, type_of(initial_values.stack.back())), "Bad initializer type");
    set_initial_value(*variable.name, initial_values.stack.back());
    // Nothing is released here: the reference has gone to the variable.
    initial_values.stack.pop_back();
}

void push_initial_value(svalue value)
{
    initial_values.stack.push_back(value);
}

void push_initial_string(shared_string text)
{
    initial_values.stack.push_back(shared_string_value(reference_shared_string(text)));
}

void push_initial_symbol(symbol_literal symbol)
{
    initial_values.stack.push_back(
        {T_SYMBOL, static_cast<std::int16_t>(symbol.quotes), reference_shared_string(symbol.name).offset()});
}

void push_initial_closure(int number)
{
    replace_topmost(0, [number] {
        const svalue closure = make_initial_closure(number);
        // The second reference keeps the record alive until forget_initial_values, even if the
        // value itself is replaced, so finish_initial_closures can still write to it.
        if (has_closure_record(closure))
            initial_values.unresolved_closures.push_back(copy_value(closure));
        return closure;
    });
}

void push_initial_mapping()
{
    replace_topmost(0, [] { return mapping_value(allocate_mapping(0, 1)); });
}

void push_initial_array(int count, int quotes)
{
    replace_topmost(count, [count, quotes] {
        array& items = allocate(count);
        const std::span<svalue> values = topmost(count);
        std::transform(values.begin(), values.end(), items.begin(), take_value);
        return svalue{quotes > 0 ? T_QUOTED_ARRAY : T_ARRAY, static_cast<std::int16_t>(quotes), arena_offset(&items)};
    });
}

void push_initial_call(const identifier_entry& function, int count)
{
    std::span<svalue> columns;
    if (function.efun == OP_ORDER_ALIST)
        columns = alist_columns(topmost(count));
    else
        print_compile_error("Illegal function call in initialization");
    // The columns still lie in the stack's values, which replace_topmost keeps until the alist is
    // made. After an error the call becomes 0 and its arguments are dropped, so the stack stays
    // balanced.
    replace_topmost(count, [columns] { return columns.empty() ? zero_svalue : array_value(order_alist(columns)); });
}

int count_initial_value(int count)
{
    if (count == max_array_size)
        stop_compiling("Illegal array size");
    return count + 1;
}

void finish_initial_closures()
{
    for (const svalue& closure : initial_values.unresolved_closures) {
        // The record is shared with the variable's value, so the change reaches it. The old number
        // is overwritten, so a second run would translate a number that is already translated.
        std::uint16_t& number = closure.as<lfun_closure_record>().index;
        number = static_cast<std::uint16_t>(closure_operand(number));
    }
}

void forget_initial_values()
{
    release_values(std::exchange(initial_values.stack, {}));
    release_values(std::exchange(initial_values.unresolved_closures, {}));
}

void reset_initial_values()
{
    initial_values = {};
}

} // namespace corvane
