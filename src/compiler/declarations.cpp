/*
 * Takes a function from its head to its table entry and keeps the state of the one being declared.
 * The order is begin_function, declare_parameter for each parameter, end_function_head, then
 * either end_prototype or begin_function_body and end_function_body. Locals go into numbered
 * slots, and the identifier entry of each name holds its slot until the function ends. Global
 * variables pass through first_variable_of or next_variable_of to declare_variable, without
 * touching that state.
 */
#include "compiler/declarations.h"

#include "compiler/calls.h"
#include "compiler/code_buffer.h"
#include "compiler/compile_errors.h"
#include "compiler/function_table.h"
#include "compiler/lvalues.h"
#include "compiler/switches.h"
#include "compiler/type_checks.h"
#include "compiler/variable_table.h"
#include "lexer/identifiers.h"
#include "lexer/pragmas.h"

namespace corvane {
namespace {

struct function_state {
    declaration head{};
    bool redeclares = false; ///< the name already had a definition here, which its head has been told
    bool in_body = false;
    int argument_count = 0;
    int local_count = 0; ///< the arguments included
    std::array<identifier_entry*, max_locals> local_names{};
    std::array<type_code, max_locals> local_types{};
};

struct declaration_state {
    function_state current;
    bool any_function_body = false;
};
declaration_state declarations;

// Unbinds each name before the state is cleared; a binding left behind would make the next
// function's local of that name look like a redeclaration.
void forget_local_names()
{
    for (identifier_entry* name : std::span{declarations.current.local_names}.first(declarations.current.local_count))
        name->local = identifier_entry::none;
    declarations.current = {};
}

void enter_current_function(function_word flags, int header)
{
    const function_entry function{.offset = header,
                                  .flags = declarations.current.head.modifiers | flags,
                                  .return_type = declarations.current.head.type,
                                  .argument_count = declarations.current.argument_count};
    known_types argument_types;
    // Without exact types the argument types stay unset rather than empty, which tells the table
    // that they are unknown.
    if (type_checks.exact_types)
        argument_types = std::span{declarations.current.local_types}.first(declarations.current.argument_count);
    define_function(*declarations.current.head.name, function, argument_types);
}

} // namespace

void refuse_virtual(function_word modifiers)
{
    if ((modifiers & FUNC_VIRTUAL) != 0)
        print_compile_error("syntax error");
}

void begin_function(const declaration& function)
{
    refuse_virtual(function.modifiers);
    declarations.current.head = function;
    type_checks.exact_types = basic_type_of(function.type) != TYPE_UNKNOWN;
    if (!type_checks.exact_types && pragmas.type_check_level != TYPES_UNCHECKED)
        print_compile_error("#pragma strict_types requires type of function");
}

void declare_parameter(const declaration& parameter)
{
    refuse_virtual(parameter.modifiers);
    const bool has_type = basic_type_of(parameter.type) != TYPE_UNKNOWN;
    check_type(has_type, "Missing type for argument");
    // In a typed function an untyped parameter counts as mixed; in an untyped one it keeps its
    // unknown type.
    add_local_name(*parameter.name, has_type || !type_checks.exact_types ? parameter.type : TYPE_MIXED);
}

void end_function_head()
{
    // Only parameters have been added so far, so the count of locals is the number of arguments.
    declarations.current.argument_count = declarations.current.local_count;
    const identifier_entry& name = *declarations.current.head.name;
    constexpr function_word not_defined_here = FUNC_INHERITED | FUNC_PROTOTYPE | FUNC_UNDEFINED;
    // An inherited function, a prototype or a mere call leaves the name free to be defined; only a
    // body in this file makes this a redeclaration.
    declarations.current.redeclares =
        name.function != identifier_entry::none && !function_at(name.function).has(not_defined_here);
    enter_current_function(FUNC_UNDEFINED | FUNC_PROTOTYPE, 0);
}

void end_prototype()
{
    const declaration& function = declarations.current.head;
    function_entry& entry = function_at(function.name->function);
    // An older entry may have stayed in place when the head was entered, so the prototype's
    // modifiers are added to it here. A public entry may gain nomask, but does not become static
    // or private.
    const function_word addable = entry.has(FUNC_PUBLIC) ? FUNC_NOMASK : FUNC_NOMASK | FUNC_STATIC | FUNC_PRIVATE;

    // The nomask of a prototype must not forbid the very definition that it announces.
    if (entry.has(FUNC_INHERITED) && !entry.has(FUNC_NOMASK) && (function.modifiers & FUNC_NOMASK) != 0)
        entry.flags |= FUNC_PROTOTYPE;
    entry.flags |= function.modifiers & addable;
    forget_local_names();
}

int begin_function_body()
{
    const declaration& function = declarations.current.head;

    // From here on the name means this function, even if an inherited private one had it.
    function_at(function.name->function).flags &= ~FUNC_HIDDEN;
    declarations.current.in_body = true;
    declarations.any_function_body = true;
    return emit_function_header(function.name->name, function.type, declarations.current.argument_count);
}

void end_function_body(int header)
{
    emit_instruction(OP_RETURN0);
    // The number of locals is known only now. The byte leaves out the arguments and adds the
    // switch nesting: 2 arguments, 3 other locals and a nesting of 1 give 5 - 2 + 1 = 4.
    patch_byte(header + 1,
               declarations.current.local_count - declarations.current.argument_count + take_deepest_switch_nesting());
    // The first definition stays, and one redeclaration is one error.
    if (!declarations.current.redeclares)
        enter_current_function(0, header);
    // Comes after the entry is made, which still reads the head and the argument types.
    forget_local_names();
    forget_places();
    forget_arguments();
}

bool is_in_function_body()
{
    return declarations.current.in_body;
}

const declaration& function_being_compiled()
{
    return declarations.current.head;
}

bool has_function_bodies()
{
    return declarations.any_function_body;
}

void add_local_name(identifier_entry& name, type_code type)
{
    if (name.local != identifier_entry::none) {
        print_compile_error("Illegal to redeclare local name");
    } else if (declarations.current.local_count == max_locals) {
        print_compile_error("Too many local variables");
    } else {
        // After two parameters in slots 0 and 1, the first local of the body gets slot 2.
        name.local = declarations.current.local_count++;
        declarations.current.local_names[name.local] = &name;
        declarations.current.local_types[name.local] = type;
    }
}

type_code local_type(int slot)
{
    return declarations.current.local_types[slot];
}

declaration first_variable_of(declaration variable)
{
    refuse_virtual(variable.modifiers);
    type_checks.exact_types = basic_type_of(variable.type) != TYPE_UNKNOWN;
    // A modifier alone is enough to declare a variable without a type.
    if (!type_checks.exact_types && variable.modifiers == 0)
        print_compile_error("Missing type");
    if ((variable.modifiers & FUNC_VARARGS) != 0)
        print_compile_error("can't declare a variable as varargs");
    // Both have been reported by now; they are taken off so that they do not reach the variable's
    // entry.
    variable.modifiers &= ~(FUNC_VARARGS | FUNC_VIRTUAL);
    return variable;
}

declaration next_variable_of(const declaration& previous, type_code star, identifier_entry& name)
{
    return {previous.modifiers, static_cast<type_code>(basic_type_of(previous.type) | star), &name};
}

void declare_variable(const declaration& variable)
{
    define_variable(*variable.name, variable.modifiers | variable.type);
}

void check_initialization_operator(instruction operation)
{
    if (operation != OP_ASSIGN)
        print_compile_error("Illegal initialization");
}

void forget_declarations()
{
    declarations.current = {};
    declarations.any_function_body = false;
    type_checks.exact_types = false;
    take_deepest_switch_nesting();
}

void reset_declarations()
{
    declarations = {};
}

} // namespace corvane
