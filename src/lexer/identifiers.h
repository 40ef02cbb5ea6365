// The compiler's one table of names. A name has one entry, which holds all its
// meanings side by side; a macro hides a reserved word, that a local variable,
// and that the rest.
//
// Reserved words, efuns, simul_efuns and predefined macros last. All else
// belongs to the file being compiled: the grammar just fills in the fields, and
// end_lexing_file resets them. No entry is freed before that, which is why the
// lexer also keeps the texts of the file's literals here.
#pragma once

#include "compiler/instructions.h"
#include "lexer/tokens.h"

namespace corvane {

struct macro;

struct identifier_entry {
    /// The value of an index when the name has no such meaning.
    static constexpr int none = -1;

    shared_string name; ///< one reference

    // What the file being compiled has declared.
    std::int32_t function = none;
    std::int32_t variable = none;
    std::int32_t local = none; ///< the grammar resets it when the function ends
    ptr32<macro> defined_as{};

    // What every file knows.
    std::int32_t simul_efun = none;
    instruction efun = OP_NONE;      ///< the row of the instruction table, which may be an alias
    token_kind reserved = TOKEN_END; ///< TOKEN_END unless it is a reserved word
    ptr32<macro> predefined_as{};

    // The table's own.
    ptr32<identifier_entry> next_in_chain{};
    ptr32<identifier_entry> next_in_use{};
    bool in_use = false;
};

/// The entry of `name`, made if need be, and valid at least until end_lexing_file. Null when memory is short.
identifier_entry* find_or_add_identifier(std::string_view name);

/// The entry of `name`, or null. Only for looking: whoever changes an entry gets it from find_or_add_identifier.
const identifier_entry* find_identifier(std::string_view name);

/// Takes over `definition`, which may be null, as what the name stands for in the rest of the file.
void set_file_macro(identifier_entry& entry, macro* definition);

/// Resets what the last file declared, and frees the entries that are left without a meaning.
void forget_file_identifiers();

/// Enters the efuns and the reserved words.
void add_builtin_identifiers();

void identifiers_gc_count_refs();

/// Empties the table, as at program start, without freeing the entries: prepare_lexer fills it again.
void reset_identifiers();

} // namespace corvane
