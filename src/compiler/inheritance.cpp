#include "compiler/inheritance.h"

#include "compiler/compile_errors.h"
#include "compiler/compile_services.h"
#include "compiler/inherited_functions.h"
#include "compiler/init_function.h"
#include "compiler/variable_table.h"
#include "lexer/identifiers.h"
#include "values/object_record.h"
#include "values/scoped_value.h"

#include <algorithm>

namespace corvane {
namespace {

/// The compiler searches the inherits for every `::`, and the machine for every use of a virtual variable.
constexpr std::size_t max_inherits = 1024;

struct pending_inherit {
    program* prog; ///< one reference
    int function_offset;
    bool is_virtual;
    bool is_indirect;

    /// Unless the inherit is virtual, this still lacks the number of virtual variables, which may yet grow.
    int variable_offset = 0;
};

/// The object that an inherit statement names, and what the statement asks for.
struct inherit_source {
    object& ob;
    program& prog;
    function_word variable_modifiers;
};

struct inherit_list {
    std::vector<pending_inherit> inherits;
    shared_string inherit_file_wanted;
    bool any_approved = false;
};
inherit_list inheritance;

/// A program's virtual variables are its first.
int count_virtual_variables(const program& prog)
{
    const auto variables = prog.variables();
    const auto is_virtual = [](const variable_entry& variable) { return (variable.flags & FUNC_VIRTUAL) != 0; };
    return static_cast<int>(std::partition_point(variables.begin(), variables.end(), is_virtual) - variables.begin());
}

std::uint32_t inherited_variable_flags(std::uint32_t flags, function_word modifiers)
{
    if ((flags & FUNC_PUBLIC) != 0)
        modifiers &= ~FUNC_PRIVATE;
    if ((flags & FUNC_PRIVATE) != 0)
        flags |= FUNC_HIDDEN;
    return flags | (modifiers & ~FUNC_VARARGS) | FUNC_INHERITED;
}

/// What a variable holds in the inherited object now is its initial value here, if it is plain data.
svalue inherited_initial_value(const inherit_source& source, int index)
{
    if (!has_initial_value(source.prog.variables()[index]) || source.ob.destructed())
        return zero_svalue;
    const svalue& value = source.ob.variables()[index];
    switch (value.type) {
    case T_INT:
    case T_FLOAT:
    case T_ARRAY:
    case T_MAPPING:
        return copy_value(value);
    case T_STRING:
        if (const shared_string text = share_string(value.text()))
            return shared_string_value(text);
        stop_for_want_of_memory();
        return zero_svalue;
    default:
        return zero_svalue;
    }
}

std::optional<int> offset_of_virtual_inherit(const program& prog)
{
    for (const pending_inherit& entry : inheritance.inherits) {
        if (entry.is_virtual && entry.prog == &prog)
            return entry.variable_offset;
    }
    return std::nullopt;
}

/// Copies the variables of `part` that are not virtual in it; `part_offset` is its variable offset within the source.
/// When they have a `place` here already, only their names are bound again.
void copy_inherited_variables(const inherit_source& source, const program& part, int part_offset,
                              std::optional<int> place)
{
    for (int index = count_virtual_variables(part); index < part.num_vars && !compilation.compile_stopped; ++index) {
        const variable_entry& variable = source.prog.variables()[part_offset + index];
        const std::uint32_t flags = inherited_variable_flags(variable.flags, source.variable_modifiers);
        identifier_entry* const name = find_or_add_identifier(variable.name.view());
        if (!name)
            stop_for_want_of_memory();
        else if (place)
            redefine_virtual_variable(*name, flags, *place + index);
        else
            define_variable(*name, flags, inherited_initial_value(source, part_offset + index));
    }
}

/// Gives the variables of the entry's program their place. An indirect entry is kept only if that place is new.
void add_inherit(const inherit_source& source, int part_offset, pending_inherit entry)
{
    const std::optional<int> place = entry.is_virtual ? offset_of_virtual_inherit(*entry.prog) : std::nullopt;
    const int next_free = entry.is_virtual ? virtual_variable_count() : non_virtual_variable_count();
    entry.variable_offset = place.value_or(next_free - count_virtual_variables(*entry.prog));
    if (!place || !entry.is_indirect) {
        reference_prog(*entry.prog, "inheritance");
        inheritance.inherits.push_back(entry);
    }
    if (inheritance.inherits.size() > max_inherits)
        stop_compiling("Program too large");
    copy_inherited_variables(source, *entry.prog, part_offset, place);
}

void inherit_object(object& ob, inherit_modifiers modifiers)
{
    const inherit_source source{ob, *ob.program, modifiers.of_variables};
    const bool is_virtual = (modifiers.of_variables & FUNC_VIRTUAL) != 0;
    const int first_function = function_count();
    inheritance.any_approved |= ob.has(O_APPROVED);

    // Its own entry comes last, and errors may be reported before that.
    ++source.prog.ref;
    const scope_exit release{[&source] { free_prog(source.prog, true); }};

    if (has_initializers() && (is_virtual || count_virtual_variables(source.prog) > 0))
        print_compile_error("illegal to inherit virtually after initializing variables\n");
    for (const inherit_entry& below : source.prog.inherits()) {
        const int function_offset = first_function + below.function_index_offset;
        if (below.is_virtual)
            add_inherit(source, below.variable_index_offset, {below.prog, function_offset, true, true});
    }
    add_inherit(source, 0, {&source.prog, first_function, is_virtual, false});

    const int inherit_index = static_cast<int>(inheritance.inherits.size()) - 1;
    copy_inherited_functions(source.prog, inherit_index, modifiers.of_functions | (is_virtual ? FUNC_VIRTUAL : 0));
    if constexpr (compat_mode)
        call_inherited_init(source.prog, inherit_index);
}

bool is_named_by(const program& prog, std::string_view qualifier)
{
    std::string_view name = prog.c_name();
    name.remove_suffix(std::string_view{".c"}.size());
    if (qualifier.empty() || name == qualifier)
        return true;
    return name.ends_with(qualifier) && name[name.size() - qualifier.size() - 1] == '/';
}

std::optional<inherited_function> search_inherits(std::string_view qualifier, shared_string name, bool indirect)
{
    for (int index = 0; index < std::ssize(inheritance.inherits); ++index) {
        program& prog = *inheritance.inherits[index].prog;
        if (inheritance.inherits[index].is_indirect != indirect || !is_named_by(prog, qualifier))
            continue;
        if (const std::optional<int> function = find_function_by_name(name, prog))
            return inherited_function{index, *function, signature_in_program(prog, *function)};
    }
    return std::nullopt;
}

} // namespace

inherit_modifiers add_inherit_modifiers(inherit_modifiers so_far, function_word for_both)
{
    so_far.of_functions |= for_both;
    so_far.of_variables |= for_both;
    return so_far;
}

inherit_modifiers add_qualified_modifiers(inherit_modifiers so_far, const declaration& group)
{
    const std::string_view word = group.name->name.view();
    if (group.type != TYPE_UNKNOWN)
        stop_compiling("syntax error");
    else if (word == "functions")
        so_far.of_functions |= group.modifiers & ~FUNC_VIRTUAL;
    else if (word == "variables")
        so_far.of_variables |= group.modifiers;
    else
        so_far.has_unknown_qualifier = true;
    return so_far;
}

void inherit_file(shared_string file_name, inherit_modifiers modifiers)
{
    if (modifiers.has_unknown_qualifier)
        print_compile_error("Unrecognized inheritance modifier qualifier");
    // In compatibility mode an initializer is code of __INIT, and so defines as much as a function body does.
    if (has_function_bodies() || has_initializers())
        print_compile_error("illegal to inherit after defining functions\n");

    object* ob = nullptr;
    if (!run_without_raising([&] { ob = find_loaded_object(file_name.view()); }))
        stop_for_want_of_memory();
    if (compilation.compile_stopped)
        return;
    if (ob) {
        inherit_object(*ob, modifiers);
    } else {
        inheritance.inherit_file_wanted = reference_shared_string(file_name);
        compilation.compile_stopped = true;
    }
}

shared_string take_inherit_file_wanted()
{
    return std::exchange(inheritance.inherit_file_wanted, {});
}

bool inherits_approved_object()
{
    return inheritance.any_approved;
}

std::optional<inherited_function> find_inherited_function(std::string_view qualifier, shared_string name)
{
    // A program further down must not get in front of the one that overrides its function, or hides it.
    const std::optional<inherited_function> found = search_inherits(qualifier, name, false);
    return found || qualifier.empty() ? found : search_inherits(qualifier, name, true);
}

std::vector<inherit_entry> make_inherit_table()
{
    std::vector<inherit_entry> table;
    table.reserve(inheritance.inherits.size());
    for (const pending_inherit& entry : inheritance.inherits) {
        const int variable_offset = entry.variable_offset + (entry.is_virtual ? 0 : virtual_variable_count());
        table.push_back({entry.prog, static_cast<std::uint16_t>(entry.function_offset),
                         static_cast<std::uint16_t>(variable_offset), entry.is_virtual, entry.is_indirect});
    }
    return table;
}

void forget_inherits()
{
    for (const pending_inherit& entry : std::exchange(inheritance.inherits, {}))
        free_prog(*entry.prog, true);
    if (inheritance.inherit_file_wanted)
        release_shared_string(take_inherit_file_wanted());
    inheritance.any_approved = false;
}

void reset_inheritance()
{
    inheritance = {};
}

} // namespace corvane
