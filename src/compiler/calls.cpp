/*
 * Compiles a call from its name to the type of its result. begin_call() settles whether a
 * simul_efun is reached and notes where the call's code and argument types start; add_argument()
 * stacks a type for each argument; end_call() then chooses the kind of call, emits it and cuts the
 * stack back. Nested calls share that one stack, so an inner call has to end before the outer one
 * goes on. The pair begin_call_other() and end_call_other() works the same way, with the object's
 * code already in place.
 */
#include "compiler/calls.h"

#include "compiler/code_buffer.h"
#include "compiler/compile_errors.h"
#include "compiler/function_table.h"
#include "compiler/inheritance.h"
#include "compiler/literal_code.h"
#include "compiler/simul_efuns.h"
#include "compiler/type_checks.h"
#include "lexer/identifiers.h"
#include "lexer/pragmas.h"

namespace corvane {
namespace {

using argument_list = std::span<const type_code>;

/// The types of the arguments of the calls that are open, the innermost last.
struct argument_type_list {
    std::vector<type_code> argument_types;
};
argument_type_list calls;

int count_of(argument_list arguments)
{
    return static_cast<int>(arguments.size());
}

// The span reaches to the top of the stack, so it is right only for the innermost open call. If an
// outer call has stacked two types, an inner one starts at index 2 and sees only its own. Adding
// an argument may move the vector's storage, so the span must not be kept across that.
argument_list arguments_of(const open_call& call)
{
    return argument_list{calls.argument_types}.subspan(call.first_argument);
}

// The types of the call's arguments are gone afterwards, so whoever needs their count or types has
// to read them first.
expression leave_call(const open_call& call, type_code result, instruction last = OP_NONE)
{
    calls.argument_types.resize(call.first_argument);
    return {call.start, result, last};
}

void report_too_many_arguments(const char* name)
{
    compile_error_formatted("Too many arguments to %s", name);
}

/// Returns `count`, which is to be an operand of one byte.
int checked_count(int count, const char* name)
{
    // The limit is 255 because emit_byte() keeps only the low eight bits: a count of 256 would be
    // written as 0.
    if (count > max_byte_operand)
        report_too_many_arguments(name);
    return count;
}

bool names_efun(const called_name& function)
{
    return function.qualifier && function.qualifier.view() == "efun";
}

/// The number of the simul_efun that the call reaches, if it reaches one.
int called_simul_efun(const called_name& function)
{
    const identifier_entry& name = *function.name;
    if (name.simul_efun == identifier_entry::none)
        return identifier_entry::none;
    // With efun:: in front, the simul_efun is still reached when the name may not bypass it; any
    // other qualifier never reaches one. Without a qualifier, a function of the program goes
    // first.
    const bool reaches_it = function.is_qualified ? names_efun(function) && !may_bypass_simul_efun(name)
                                                  : name.function == identifier_entry::none;
    return reaches_it ? name.simul_efun : identifier_entry::none;
}

/// The object and the function's name have been pushed in front of the arguments.
void emit_call_other(const open_call& call)
{
    emit_instruction(OP_CALL_OTHER);
    // The two extra are the object and the function's name: three arguments give the operand 5,
    // and 253 are the most that fit.
    emit_byte(checked_count(count_of(arguments_of(call)) + 2, call.function.name->name.c_str()));
}

expression end_simul_efun_call(const open_call& call)
{
    const simul_efun_entry entry = simul_efuns.simul_efun_table[call.simul_efun];
    const int count = count_of(arguments_of(call));
    if (count > entry.argument_count)
        compile_error_formatted("Too many arguments to simul_efun %s", entry.name.c_str());

    // From this number on, the call goes to the simul_efun object by call_other. begin_call()
    // makes the same comparison to push the object and the name, so the two tests have to agree.
    if (call.simul_efun >= direct_simul_efun_count) {
        emit_call_other(call);
        return leave_call(call, entry.return_type);
    }
    // The instruction carries no count for a simul_efun with fixed arguments, so missing ones are
    // filled with 0: with three declared and one given, two zeros are pushed. A varargs one gets a
    // count byte instead.
    for (int given = count; !entry.is_varargs() && given < entry.argument_count; ++given)
        emit_instruction(OP_CONST0);
    emit_instruction(OP_SIMUL_EFUN);
    emit_byte(call.simul_efun);
    if (entry.is_varargs())
        emit_byte(count);
    return leave_call(call, entry.return_type);
}

void check_efun_arguments(const instruction_entry& efun, argument_list arguments)
{
    if (efun.max_args == any_count)
        return;
    if (count_of(arguments) > efun.max_args) {
        report_too_many_arguments(efun.name);
        // Leaving here means that accepted_types() is asked only for indexes below max_args.
        return;
    }
    for (int index = 0; type_checks.exact_types && index < count_of(arguments); ++index) {
        if (!fits_efun_argument(arguments[index], efun.accepted_types(index)))
            compile_error_formatted("Bad argument %d type to efun %s()", index + 1, efun.name);
    }
}

void emit_efun(instruction row, int count)
{
    const instruction_entry& efun = instruction_table[row];
    if (count >= efun.min_args) {
        emit_instruction(efun.compiles_to);
        // Only an efun without a maximum needs the test for 255 here; for the others,
        // check_efun_arguments() has already reported a count above max_args.
        if (efun.has_count_byte())
            emit_byte(efun.max_args == any_count ? checked_count(count, efun.name) : count);
    } else if (count == efun.min_args - 1 && efun.default_instruction != OP_NONE) {
        // Exactly one argument is missing, and the default instruction supplies it: an efun that
        // needs two and got one has its second value pushed here, behind the first.
        emit_instruction(efun.default_instruction);
        emit_instruction(efun.compiles_to);
    } else {
        // With too few arguments and no default, another instruction may exist for just this
        // count. If none does, the error is reported and the usual instruction is emitted.
        const std::optional<instruction> shorter_form = efun_code_for_arg_count(row, count);
        if (!shorter_form)
            compile_error_formatted("Too few arguments to %s", efun.name);
        emit_instruction(shorter_form.value_or(efun.compiles_to));
    }
}

expression end_efun_call(const open_call& call)
{
    const instruction row = call.function.name->efun;
    const instruction_entry& efun = instruction_table[row];
    check_efun_arguments(efun, arguments_of(call));
    emit_efun(row, count_of(arguments_of(call)));
    if (efun.return_type != TYPE_VOID)
        return leave_call(call, efun.return_type);
    // A void efun still has to leave a value where the call stands in an expression, so a 0 is
    // pushed. The result names that instruction as its last one.
    emit_instruction(OP_CONST0);
    return leave_call(call, TYPE_VOID, OP_CONST0);
}

void check_function_arguments(const char* name, const function_signature& function, argument_list arguments)
{
    // Without recorded argument types, neither the number nor the types are checked.
    if (!type_checks.exact_types || !function.argument_types)
        return;
    const argument_list declared = *function.argument_types;
    if (!function.is_varargs && arguments.size() != declared.size())
        compile_error_formatted("Wrong number of arguments to %.60s", name);
    // A varargs function may get fewer or more arguments than it declares, so only the pairs that
    // exist on both sides are compared: with three declared and one given, just the first.
    for (int index = 0; index < std::min(count_of(arguments), count_of(declared)); ++index) {
        // The reference flag is taken off, so an argument passed by reference is judged by its
        // plain type.
        const type_code given = arguments[index] & ~TYPE_REFERENCE;
        if (!type_codes_compatible(given, declared[index])) {
            compile_error_formatted("Bad type for argument %d of %s %s", index + 1, name,
                                    type_pair_name(declared[index], given).c_str());
        }
    }
}

void emit_call_by_address(const open_call& call, int function_index)
{
    emit_instruction(OP_CALL_FUNCTION_BY_ADDRESS);
    emit_short(function_index);
    emit_byte(checked_count(count_of(arguments_of(call)), call.function.name->name.c_str()));
}

expression end_own_call(const open_call& call)
{
    const identifier_entry& name = *call.function.name;
    const function_entry& function = function_at(name.function);
    // Under exact types, a function that has so far only been called is an error. The second test
    // refuses a hidden function if it is also private or has a definition; one that is hidden and
    // merely undefined passes.
    if (type_checks.exact_types && function.is_only_called())
        compile_error_formatted("Function %.50s undefined", name.name.c_str());
    else if (function.has(FUNC_HIDDEN) && (function.has(FUNC_PRIVATE) || !function.has(FUNC_UNDEFINED)))
        compile_error_formatted("Function %.50s is private", name.name.c_str());

    check_function_arguments(name.name.c_str(), signature_of(function), arguments_of(call));
    emit_call_by_address(call, name.function);
    return leave_call(call, function.return_type);
}

expression end_call_of_unknown_name(const open_call& call)
{
    identifier_entry& name = *call.function.name;
    if (type_checks.exact_types)
        compile_error_formatted("Undefined function %.50s", name.name.c_str());
    // The new entry, marked as undefined, gives the instruction an index to call before any
    // definition has been seen.
    emit_call_by_address(call, define_function(name, {.flags = FUNC_UNDEFINED}, std::nullopt));
    return leave_call(call, TYPE_MIXED);
}

expression refuse_call(const open_call& call)
{
    // Used after an error has been reported: the call yields a 0 of type mixed.
    emit_instruction(OP_CONST0);
    return leave_call(call, TYPE_MIXED);
}

expression end_inherited_call(const open_call& call)
{
    const shared_string name = call.function.name->name;
    const shared_string qualifier = call.function.qualifier;
    const auto found = find_inherited_function(qualifier ? qualifier.view() : "", name);
    if (!found) {
        print_compile_error("function not defined by inheritance as specified");
        return refuse_call(call);
    }
    check_function_arguments(name.c_str(), found->signature, arguments_of(call));
    emit_inherited_call(found->inherit_index, found->function_index,
                        checked_count(count_of(arguments_of(call)), name.c_str()));
    return leave_call(call, found->signature.return_type);
}

} // namespace

open_call begin_call(called_name function)
{
    // The start is taken before the two strings below are emitted, so the call's code includes
    // them.
    const open_call call{function, code_size(), count_of(calls.argument_types), called_simul_efun(function)};
    // These two have to lie in front of the arguments, which is why the simul_efun is looked up
    // now and remembered in the open_call instead of being looked up again at the end.
    if (call.simul_efun >= direct_simul_efun_count) {
        emit_string(simul_efun_file_name());
        emit_string(function.name->name);
    }
    return call;
}

// The order of the tests sets the precedence. A simul_efun comes first since begin_call() has
// already decided on it and may have emitted code for it. Then efun:: is handled, so that what
// remains qualified is an inherited call. Last come the plain names: own function, efun, unknown.
expression end_call(const open_call& call)
{
    const identifier_entry& name = *call.function.name;
    if (call.simul_efun != identifier_entry::none)
        return end_simul_efun_call(call);
    if (names_efun(call.function)) {
        if (name.efun != OP_NONE)
            return end_efun_call(call);
        compile_error_formatted("Unknown efun: %s", name.name.c_str());
        return refuse_call(call);
    }
    if (call.function.is_qualified)
        return end_inherited_call(call);
    if (name.function != identifier_entry::none)
        return end_own_call(call);
    return name.efun != OP_NONE ? end_efun_call(call) : end_call_of_unknown_name(call);
}

open_call begin_call_other(const expression& target, called_name function)
{
    if (function.is_qualified)
        print_compile_error("inherited function may not be called by call_other");
    emit_string(function.name->name);
    // The call starts where its target does, since the object's code was emitted before this
    // function was called.
    return {function, target.start, count_of(calls.argument_types), identifier_entry::none};
}

expression end_call_other(const open_call& call)
{
    emit_call_other(call);
    return leave_call(call, call_other_result_type());
}

void add_argument(const expression& argument)
{
    calls.argument_types.push_back(argument.type);
}

// The stack of types is neither read nor shortened here; the count comes from the caller.
expression end_scanning_call(int start, instruction operation, int argument_count)
{
    emit_instruction(operation);
    emit_byte(checked_count(argument_count, instruction_name(operation)));
    return {start, TYPE_INT};
}

void emit_inherited_call(int inherit_index, int function_index, int argument_count)
{
    emit_instruction(OP_CALL_EXPLICIT_INHERITED);
    // The operands are two 16-bit indexes and a count byte. The count is not tested here:
    // end_inherited_call() passes it through checked_count() first.
    emit_short(inherit_index);
    emit_short(function_index);
    emit_byte(argument_count);
}

void forget_arguments()
{
    // Assigning a new vector, unlike clear(), gives up the memory as well.
    calls.argument_types = std::vector<type_code>{};
}

void reset_calls()
{
    calls = {};
}

} // namespace corvane
