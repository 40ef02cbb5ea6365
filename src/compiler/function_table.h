// The functions of the program being compiled, inherited ones included, by index.
//
// A name is bound to one entry for good. Code calls the entry, and a later
// definition fills it in; that is how a function is used before it is defined,
// and how it overrides an inherited one. When two inherits bring one name, one
// entry is cross-defined: it becomes an alias of the other.
#pragma once

#include "compiler/program.h"

#include <vector>

namespace corvane {

struct identifier_entry;

/// Its name is kept alive by the identifier table or by an inherited program.
struct function_entry {
    shared_string name{};

    /// The position of the header; the index of the inherit entry; or, for an alias, the index of the other entry.
    int offset = 0;

    function_word flags = 0;
    type_code return_type = TYPE_UNKNOWN;
    int argument_count = 0;

    /// Where its argument types start among those of all functions, if they are known.
    std::optional<int> argument_types{};

    /// Tells one inherited function from another of the same name.
    const code_byte* inherited_header = nullptr;

    bool has(function_word any_of) const { return (flags & any_of) != 0; }

    /// Nothing is known of it but that some code calls it.
    bool is_only_called() const { return has(FUNC_UNDEFINED) && !has(FUNC_PROTOTYPE | FUNC_INHERITED); }
};

using known_types = std::optional<std::span<const type_code>>;

/// What a call is checked against.
struct function_signature {
    type_code return_type;
    bool is_varargs;
    known_types argument_types;
};

/// In a program's arg_type_start.
inline constexpr std::uint16_t no_argument_types = 0xffff;

int function_count();
function_entry& function_at(int index);
std::span<const type_code> all_argument_types();

function_signature signature_of(const function_entry& function);

/// Appends an entry without binding a name to it. Returns its index. A table that is full stops the compile.
int add_function(function_entry function, known_types argument_types);

/// Enters a definition, a prototype or a first call, and reports how it clashes with what the name already means.
/// Returns the index.
int define_function(identifier_entry& name, function_entry function, known_types argument_types);

/// Makes `alias` stand for `defining`.
void cross_define(int defining, int alias);

/// Gives every function without a body one that raises an error, and returns the table as a program holds it.
std::vector<function_word> finish_function_table();

/// The functions that can be called by name, in the order of a program's name index.
std::vector<std::uint16_t> make_name_index();

/// -1 when there is none.
int find_heart_beat_index();

void forget_functions();

/// Forgets the functions, as at program start.
void reset_function_table();

} // namespace corvane
