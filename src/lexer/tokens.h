// What the lexer hands to the parser. A token owns nothing: whatever it points
// to is kept by the lexer until end_lexing_file, so the parser may hold a token
// or throw it away as it pleases.
#pragma once

#include "values/shared_strings.h"

namespace corvane {

struct identifier_entry;

/// Below 256, a token of one character is that character's code.
enum token_kind : std::int16_t {
    TOKEN_END = 0,
    TOKEN_ILLEGAL = ' ', ///< stands in for a byte that was reported already; no rule accepts it

    TOKEN_IDENTIFIER = 256, ///< `identifier`
    TOKEN_LOCAL,            ///< `identifier`; `number` is the local variable's index
    TOKEN_NUMBER,           ///< `number`
    TOKEN_FLOAT,            ///< `real`
    TOKEN_STRING,           ///< `text`; adjacent literals arrive as one
    TOKEN_SYMBOL,           ///< `text`; `number` counts the quotes
    TOKEN_QUOTED_AGGREGATE, ///< quotes and "({"; `number` counts the quotes
    TOKEN_CLOSURE,          ///< `number` is the operand of the closure instruction
    TOKEN_ASSIGN,           ///< `number` is OP_ASSIGN, OP_ADD_EQ, ...

    TOKEN_ARROW,
    TOKEN_COLON_COLON,
    TOKEN_DEC,
    TOKEN_EQ,
    TOKEN_GE,
    TOKEN_INC,
    TOKEN_LAND,
    TOKEN_LE,
    TOKEN_LOR,
    TOKEN_LSH,
    TOKEN_NE,
    TOKEN_NOT,
    TOKEN_RANGE,
    TOKEN_RSH,

    // The reserved words.
    TOKEN_BREAK,
    TOKEN_CASE,
    TOKEN_CATCH,
    TOKEN_CLOSURE_TYPE,
    TOKEN_CONTINUE,
    TOKEN_DEFAULT,
    TOKEN_DO,
    TOKEN_ELSE,
    TOKEN_FLOAT_TYPE,
    TOKEN_FOR,
    TOKEN_IF,
    TOKEN_INHERIT,
    TOKEN_INT,
    TOKEN_MAPPING,
    TOKEN_MIXED,
    TOKEN_NOMASK,
    TOKEN_OBJECT,
    TOKEN_PARSE_COMMAND,
    TOKEN_PRIVATE,
    TOKEN_PROTECTED,
    TOKEN_PUBLIC,
    TOKEN_RETURN,
    TOKEN_SSCANF,
    TOKEN_STATIC,
    TOKEN_STATUS,
    TOKEN_STRING_TYPE,
    TOKEN_SWITCH,
    TOKEN_SYMBOL_TYPE,
    TOKEN_VARARGS,
    TOKEN_VIRTUAL,
    TOKEN_VOID,
    TOKEN_WHILE,
};

struct token {
    token_kind kind = TOKEN_END;
    std::int32_t number = 0;
    shared_string text{}; ///< whoever keeps it beyond the compile adds a reference
    identifier_entry* identifier = nullptr;
    double real = 0;
};

} // namespace corvane
