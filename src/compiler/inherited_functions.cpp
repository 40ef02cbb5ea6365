/*
 * Appends an inherited program's functions to the table of the program being compiled and settles
 * which entry a name stands for. copy_inherited_functions works in three passes: it adds each
 * entry as hidden, unhides those the program lists as visible, and only then binds names, because
 * clashes are decided by the flags. When two entries want one name, the loser is cross-defined to
 * the winner. signature_in_program leaves the table alone and reads the inherited program
 * directly.
 */
#include "compiler/inherited_functions.h"

#include "compiler/compile_errors.h"
#include "compiler/init_function.h"
#include "lexer/identifiers.h"
#include "values/messages.h"

namespace corvane {
namespace {

known_types saved_argument_types(const program& prog, int index, function_header header)
{
    // No value means that the types are unknown, while a function without arguments can have an
    // empty list. The span points into `prog`, which must outlive it.
    if (!prog.arg_types || prog.arg_type_start.get()[index] == no_argument_types)
        return std::nullopt;
    return std::span{prog.arg_types.get() + prog.arg_type_start.get()[index],
                     static_cast<std::size_t>(header.argument_count())};
}

function_word inherited_flags(function_word word, function_word modifiers)
{
    // Besides its flags the word holds an inherit index or a code offset, and the mask must match,
    // or part of that number would pass for flags.
    const function_word flags = word & ~((word & FUNC_INHERITED) != 0 ? inherit_index_mask : code_offset_mask);
    if ((flags & FUNC_PUBLIC) != 0)
        modifiers &= ~(FUNC_STATIC | FUNC_PRIVATE);
    return flags | modifiers | FUNC_INHERITED | FUNC_HIDDEN;
}

void add_inherited_function(program& prog, int index, int inherit_index, function_word modifiers)
{
    const function_header header = locate_function(prog, index).header;
    function_entry function{.name = header.name(),
                            .offset = inherit_index,
                            .flags = inherited_flags(prog.functions()[index], modifiers),
                            .return_type = header.return_type(),
                            .argument_count = header.argument_count(),
                            .inherited_header = header.position};
    // An alias points at its target's entry in this table. function_count() is still this entry's
    // own index, so with 10 entries before the program's first, index 3 and target 5 give 13 + 5 -
    // 3 = 15.
    if (function.has(FUNC_CROSS_DEFINED))
        function.offset = function_count() + follow_cross_definition(prog, index) - index;

    // An inherited __INIT is called by this program's own, which takes over its entry.
    if (header.is_undefined() || (compat_mode && function.name.view() == init_function_name))
        function.flags |= FUNC_UNDEFINED;

    if (!prog.arg_types)
        function.flags |= FUNC_TYPES_LOST;
    add_function(function, saved_argument_types(prog, index, header));
}

bool is_final(const function_entry& function)
{
    return function.has(FUNC_NOMASK) && !function.has(FUNC_UNDEFINED);
}

/// One function that arrives by two virtual paths.
bool is_same_function(const function_entry& earlier, const function_entry& later)
{
    return earlier.has(FUNC_VIRTUAL) && later.has(FUNC_VIRTUAL) && earlier.inherited_header == later.inherited_header;
}

void merge_modifiers(function_entry& earlier, const function_entry& later)
{
    earlier.flags |= later.flags & (FUNC_NOMASK | FUNC_PUBLIC);
    // A restriction survives only if both paths impose it: static and private against private
    // alone leaves private.
    earlier.flags &= later.flags | ~(FUNC_STATIC | FUNC_PRIVATE | FUNC_HIDDEN);
}

bool displaces(const function_entry& later, const function_entry& earlier)
{
    if (later.has(FUNC_UNDEFINED))
        return false;
    if (earlier.has(FUNC_UNDEFINED))
        return true;
    // Both are defined here. A hidden newcomer never wins; a visible one wins if it is nomask or
    // the earlier one is hidden, so between two plain visible functions the first stays.
    return !later.has(FUNC_HIDDEN) && (later.has(FUNC_NOMASK) || earlier.has(FUNC_HIDDEN));
}

/// Whether the name moves from `earlier` to `later`.
bool settle_clash(function_entry& earlier, const function_entry& later)
{
    if (!earlier.has(FUNC_INHERITED)) {
        write_debug_log("Misplaced prototype for %s in %s\n", later.name.c_str(), compilation.current_file_name);
        return true;
    }
    // This test comes before the nomask one, or a nomask function that arrives twice by virtual
    // inheritance would be reported as a clash with itself.
    if (is_same_function(earlier, later)) {
        merge_modifiers(earlier, later);
        return false;
    }
    if (is_final(earlier) && is_final(later))
        compile_error_formatted("Illegal to inherit 'nomask' function '%s' twice", later.name.c_str());
    return displaces(later, earlier);
}

void bind_inherited_name(int index)
{
    // An alias follows its defining entry, and a function that is both private and nomask keeps to itself.
    const function_entry& function = function_at(index);
    if (function.has(FUNC_CROSS_DEFINED) || (function.has(FUNC_HIDDEN) && is_final(function)))
        return;

    identifier_entry* const name = find_or_add_identifier(function.name.view());
    if (!name)
        stop_for_want_of_memory();
    else if (name->function == identifier_entry::none)
        name->function = index;
    else if (settle_clash(function_at(name->function), function))
        cross_define(index, std::exchange(name->function, index));
    else
        cross_define(name->function, index);
}

} // namespace

void copy_inherited_functions(program& prog, int inherit_index, function_word modifiers)
{
    const int first = function_count();
    for (int index = 0; index < prog.num_funcs; ++index)
        add_inherited_function(prog, index, inherit_index, modifiers);
    for (const int index : prog.visible_functions())
        function_at(first + index).flags &= ~FUNC_HIDDEN;
    for (int index = first; index < function_count() && !compilation.compile_stopped; ++index)
        bind_inherited_name(index);
}

function_signature signature_in_program(program& prog, int index)
{
    const function_header header = locate_function(prog, index).header;
    return {header.return_type(), (prog.functions()[index] & FUNC_VARARGS) != 0,
            saved_argument_types(prog, index, header)};
}

} // namespace corvane
