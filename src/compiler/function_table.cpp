/*
 * Holds the table in which definitions, prototypes and calls of functions meet. define_function
 * adds an entry for an unbound name or merges into the existing one, so an index stays valid in
 * code already emitted. After the parse, finish_function_table writes stubs for the file's own
 * functions that never got a body and packs each entry into one word, while make_name_index sorts
 * those that can be called by name. Argument types lie in one common pool, where an entry keeps
 * only its start.
 */
#include "compiler/function_table.h"

#include "compiler/code_buffer.h"
#include "compiler/compile_errors.h"
#include "compiler/type_checks.h"
#include "lexer/identifiers.h"

#include <algorithm>

namespace corvane {
namespace {

/// Twice what a program may have.
constexpr int runaway_function_count = 2 * max_short_operand;

struct defined_function_table {
    std::vector<function_entry> functions;
    std::vector<type_code> argument_type_pool;
};
defined_function_table function_table;

// Compares only the number of arguments, not their types. It stays silent while exact types are
// off or the earlier return type is unknown, and an earlier varargs function accepts a different
// count.
void check_agreement(const function_entry& earlier, const function_entry& later)
{
    if (!type_checks.exact_types || earlier.return_type == TYPE_UNKNOWN)
        return;
    if (earlier.argument_count != later.argument_count && !earlier.has(FUNC_VARARGS))
        print_compile_error("Incorrect number of arguments.");
    else if (!earlier.argument_types && earlier.argument_count > 0 && !earlier.has(FUNC_TYPES_LOST))
        print_compile_error("Called function not compiled with type testing.");
}

void redefine_function(function_entry& earlier, function_entry later)
{
    constexpr function_word without_body = FUNC_PROTOTYPE | FUNC_UNDEFINED;
    // Two bodies are needed for this clash: a prototype on either side passes.
    if (earlier.has(FUNC_NOMASK) && !earlier.has(without_body) && !later.has(without_body))
        compile_error_formatted(R"(Illegal to redefine 'nomask' function "%s")", earlier.name.c_str());
    if (!earlier.has(FUNC_INHERITED | without_body)) {
        compile_error_formatted("Redeclaration of function %s.", earlier.name.c_str());
        return;
    }
    check_agreement(earlier, later);

    // A prototype says nothing new, unless only calls went before it. Those were not checked against any types.
    if (later.has(FUNC_PROTOTYPE) && !earlier.is_only_called())
        return;
    if (earlier.is_only_called())
        later.flags |= FUNC_TYPES_LOST;
    // The pool receives types only for a new entry, so the old range is taken over. With a
    // different count that range would have the wrong length, and the types count as unknown.
    if (later.argument_count == earlier.argument_count)
        later.argument_types = earlier.argument_types;
    earlier = later;
}

// An alias may point to an entry that later became an alias itself, so the chain is followed to
// its end. An index that is no alias comes back unchanged.
int end_of_aliases(int index)
{
    while (function_table.functions[index].has(FUNC_CROSS_DEFINED))
        index = function_table.functions[index].offset;
    return index;
}

function_word function_word_of(int index)
{
    const function_entry& function = function_table.functions[index];
    if (!function.has(FUNC_INHERITED))
        return (function.flags & ~code_offset_mask) | function.offset;
    // An alias stores its distance to the real entry, which may be negative, plus a bias: index 12
    // standing for 5 gives -7 plus cross_definition_bias.
    const int reference =
        function.has(FUNC_CROSS_DEFINED) ? end_of_aliases(index) - index + cross_definition_bias : function.offset;
    return (function.flags & ~inherit_index_mask) | reference;
}

} // namespace

int function_count()
{
    return static_cast<int>(function_table.functions.size());
}

// The reference holds only until the next add_function, which may move the table.
function_entry& function_at(int index)
{
    return function_table.functions[index];
}

std::span<const type_code> all_argument_types()
{
    return function_table.argument_type_pool;
}

function_signature signature_of(const function_entry& function)
{
    function_signature signature{function.return_type, function.has(FUNC_VARARGS), std::nullopt};
    if (function.argument_types)
        signature.argument_types = all_argument_types().subspan(*function.argument_types, function.argument_count);
    return signature;
}

int add_function(function_entry function, known_types argument_types)
{
    if (argument_types) {
        // With 5 types in the pool, a function with 2 arguments starts at 5 and takes up 5 and 6.
        // The span must be as long as argument_count, by which signature_of reads it back.
        function.argument_types = static_cast<int>(function_table.argument_type_pool.size());
        function_table.argument_type_pool.insert(function_table.argument_type_pool.end(), argument_types->begin(),
                                                 argument_types->end());
    }
    function_table.functions.push_back(function);
    // The limit is for the finished program, and is checked after the parse. This only keeps a file that inherits
    // the largest programs again and again from filling the memory first.
    if (function_count() > runaway_function_count)
        stop_compiling("Too many functions");
    return function_count() - 1;
}

int define_function(identifier_entry& name, function_entry function, known_types argument_types)
{
    function.name = name.name;
    if (name.function == identifier_entry::none)
        name.function = add_function(function, argument_types);
    else
        redefine_function(function_table.functions[name.function], function);
    return name.function;
}

void cross_define(int defining, int alias)
{
    function_entry& entry = function_table.functions[alias];
    // The alias ends up undefined just when the entry it stands for is.
    entry.flags &= ~FUNC_UNDEFINED;
    entry.flags |= function_table.functions[defining].flags & (FUNC_PROTOTYPE | FUNC_UNDEFINED);
    entry.flags |= FUNC_INHERITED | FUNC_CROSS_DEFINED | FUNC_HIDDEN;
    entry.offset = defining;
}

std::vector<function_word> finish_function_table()
{
    std::vector<function_word> words;
    words.reserve(function_table.functions.size());
    for (int index = 0; index < function_count(); ++index) {
        function_entry& function = function_table.functions[index];
        if (function.has(FUNC_UNDEFINED) && !function.has(FUNC_INHERITED)) {
            // This adds to the code buffer, so the program's code is complete only afterwards. The
            // new offset must be set before the word is packed below.
            function.offset = emit_function_header(function.name, function.return_type, function.argument_count);
            emit_instruction(OP_UNDEF);
        }
        words.push_back(function_word_of(index));
    }
    return words;
}

std::vector<std::uint16_t> make_name_index()
{
    std::vector<std::uint16_t> visible;
    for (int index = 0; index < function_count(); ++index) {
        // A function that has only a stub is still marked undefined, and is left out like the
        // private and hidden ones.
        if (!function_table.functions[index].has(FUNC_PRIVATE | FUNC_HIDDEN | FUNC_UNDEFINED))
            visible.push_back(static_cast<std::uint16_t>(index));
    }
    std::sort(visible.begin(), visible.end(), [](int first, int second) {
        return name_index_key(function_table.functions[first].name) <
               name_index_key(function_table.functions[second].name);
    });
    return visible;
}

int find_heart_beat_index()
{
    constexpr std::string_view heart_beat = "heart_beat";
    if (const identifier_entry* name = find_identifier(heart_beat); name && name->function != identifier_entry::none)
        return name->function;

    // An inherited one that is private and nomask is bound to no name, but beats all the same.
    const shared_string name = find_shared_string(heart_beat);
    const auto found = std::find_if(function_table.functions.begin(), function_table.functions.end(),
                                    [name](const function_entry& function) { return function.name == name; });
    return found == function_table.functions.end()
               ? -1
               : end_of_aliases(static_cast<int>(found - function_table.functions.begin()));
}

void forget_functions()
{
    // Fresh vectors give the memory back, where clear() would keep it.
    function_table.functions = std::vector<function_entry>{};
    function_table.argument_type_pool = std::vector<type_code>{};
}

void reset_function_table()
{
    function_table = {};
}

} // namespace corvane
