// Code for the values that are written out in the source: numbers, strings, symbols, closures, arrays and mappings.
#pragma once

#include "compiler/expression.h"
#include "values/shared_strings.h"

#include <optional>

namespace corvane {

struct symbol_literal {
    shared_string name;
    int quotes;
};

/// The elements of an array literal, or the entries of a mapping literal, so far.
struct aggregate_contents {
    int start;
    int count;
    int values_per_key;
};

expression emit_number(std::int32_t number);
expression emit_float(double number);
expression emit_string(shared_string text);
expression emit_symbol(symbol_literal symbol);

/// `number` is as the lexer gives it.
expression emit_closure(int number);

/// Replaces two string literals, the last of the code, by one. Nothing when they are anything else.
std::optional<expression> combine_string_literals(const expression& left, const expression& right);

constexpr aggregate_contents empty_aggregate(int start)
{
    return {start, 0, 1};
}

aggregate_contents add_array_element(aggregate_contents elements, const expression& element);
aggregate_contents add_mapping_entry(aggregate_contents entries, int value_count);

expression emit_array(aggregate_contents elements, int quotes);
expression emit_mapping(aggregate_contents entries);

/// A reference may be passed to a function, but not stored.
void refuse_stored_reference(const expression& value);

} // namespace corvane
