// How operators, and the reserved words that act as operators, are spelled when they are named as closures.
#pragma once

#include "compiler/instructions.h"
#include "lexer/tokens.h"

namespace corvane {

struct operator_symbol {
    std::string_view spelling;
    instruction code;
};

/// The longest operator that `text` begins with.
std::optional<operator_symbol> parse_operator_symbol(std::string_view text);

/// The instruction that stands for `if`, `while`, `do`, `continue`, `return`, `break` or `sscanf`.
std::optional<instruction> reserved_word_operator(token_kind word);

} // namespace corvane
