// Where the generated parser meets the rest of the compiler: what its symbols carry, and how it gets its tokens.
//
// Nothing on the parser's stack owns anything, so the recovery from a syntax
// error and an early end of the parse can drop symbols without a leak.
#pragma once

#include "compiler/calls.h"
#include "compiler/declarations.h"
#include "compiler/inheritance.h"
#include "compiler/line_numbers.h"
#include "compiler/literal_code.h"
#include "compiler/statements.h"
#include "compiler/switches.h"
#include "lexer/identifiers.h"

namespace corvane {

inline constexpr int max_parser_depth = 600;

union parser_value {
    parser_value() : number{0} {}

    std::int32_t number;
    double real;
    shared_string text;
    symbol_literal symbol;
    identifier_entry* name;
    instruction operation;
    function_word modifiers;
    type_code type;
    declaration declared;
    inherit_modifiers inherit;
    expression value;
    aggregate_contents list;
    called_name function;
    open_call call;
    choice_branches choice;
    condition test;
    open_loop loop;
    case_value label;
};

/// The next token as the grammar numbers it. Once the compile is stopped, the input is at its end.
int next_parser_token(parser_value* value, source_position* position);

void report_parser_error(std::string_view message);

/// Parses the whole input. What went wrong shows in compilation.compile_error_count.
void parse_program();

} // namespace corvane
