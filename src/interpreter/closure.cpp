/*
 * Builds closures from compiled literals, from names and from other closures, and binds them to
 * objects. Efun, operator and simul_efun closures need no record: their subtype holds the kind
 * plus a code, and their payload the object. The others own a counted record. A literal in running
 * code is resolved at once, whereas one in an initial value may stay unresolved until
 * rebind_closure knows the program of its owner.
 */
#include "interpreter/closure.h"

#include "interpreter/apply.h"
#include "interpreter/machine.h"
#include "interpreter/replace_program.h"
#include "lexer/character_classes.h"
#include "lexer/identifiers.h"
#include "lexer/operator_symbols.h"

#include <new>

namespace corvane {
namespace {

svalue closure_without_record(int kind, object& ob)
{
    // Takes a counted reference to the object, though there is no record to hold it.
    return {T_CLOSURE, static_cast<std::int16_t>(kind), arena_offset(&reference_object(ob))};
}

/// An operator that takes its operands as a function would counts as an efun; the rest mean something only in lambdas.
svalue instruction_closure(int row, object& ob)
{
    // The table row may stand for another instruction, so callability is judged by the one it
    // compiles to.
    const instruction code = instruction_table[row].compiles_to;
    const bool is_callable = instruction_table[code].is_efun || instruction_table[code].min_args > 0;
    return closure_without_record(int{is_callable ? CLOSURE_KIND_EFUN : CLOSURE_KIND_OPERATOR} + code, ob);
}

svalue simul_efun_closure(int index, object& ob)
{
    return closure_without_record(CLOSURE_KIND_SIMUL_EFUN + index, ob);
}

svalue efun_literal(int literal, object& ob)
{
    // Literals are numbered in ascending ranges: functions, variables, efuns, simul_efuns. The
    // highest range must therefore be tested first.
    if (literal >= closure_literal_simul_efun)
        return simul_efun_closure(literal - closure_literal_simul_efun, ob);
    return instruction_closure(literal - closure_literal_efun, ob);
}

/// A function or variable of `part`, which is the program of `ob` or one that it inherits.
svalue lfun_literal(int literal, object& ob, const function_location& part)
{
    const program& whole = *ob.program;
    // The literal counts from the start of its own program part: function 3 of a part at offset 10
    // is number 13 in the whole program, unless a cross definition leads elsewhere.
    if (literal < closure_literal_variable)
        return make_lfun_closure(CLOSURE_KIND_LFUN, ob, follow_cross_definition(whole, literal + part.function_offset));
    const int variable = literal - closure_literal_variable;
    return make_lfun_closure(CLOSURE_KIND_VARIABLE, ob,
                             variable_index_in_object(whole, *part.defined_in, part.variable_offset, variable));
}

template <typename Record>
Record& new_record(object& ob)
{
    auto* const record = new (allocate_block_or_raise(sizeof(Record))) Record{};
    record->ref = 1;
    record->ob = &reference_object(ob);
    return *record;
}

svalue new_lfun_closure(closure_kind kind, object& ob, int index)
{
    auto& record = new_record<lfun_closure_record>(ob);
    // For an unresolved closure this is the literal itself, not yet an index into the program.
    record.index = static_cast<std::uint16_t>(index);
    return closure_value(kind, record);
}

svalue new_bound_lambda(lambda_record& lambda, object& ob)
{
    auto& record = new_record<bound_lambda_record>(ob);
    record.lambda = &lambda;
    // The new record shares the lambda and holds a reference of its own to it.
    ++lambda.ref;
    return closure_value(CLOSURE_KIND_BOUND_LAMBDA, record);
}

svalue closure_from_identifier(std::string_view name)
{
    const bool only_efuns = take_prefix(name, "efun::");
    const identifier_entry* const entry = find_identifier(name);
    if (!entry)
        return int_value(0);
    // The prefix "efun::" passes over simul_efuns. The upper limit keeps kind plus index negative;
    // a simul_efun beyond it is treated as if there were none, and the search goes on with the
    // efun.
    if (!only_efuns && entry->simul_efun != identifier_entry::none && entry->simul_efun < -CLOSURE_KIND_SIMUL_EFUN)
        return simul_efun_closure(entry->simul_efun, *this_job.current_object);
    const auto code = entry->efun != OP_NONE ? entry->efun : reserved_word_operator(entry->reserved);
    return code ? instruction_closure(*code, *this_job.current_object) : int_value(0);
}

} // namespace

svalue make_closure_literal(int literal)
{
    if (literal >= closure_literal_efun)
        return efun_literal(literal, *this_job.current_object);
    // How far the running program's variables lie from the object's first one; 0 if they come
    // first.
    const auto variable_offset = static_cast<int>(machine.current_variable_base - machine.running_object->variables());
    return lfun_literal(literal, *machine.running_object,
                        {machine.current_program, {}, machine.current_function_offset, variable_offset});
}

svalue make_unresolved_closure(int literal, object& owner)
{
    if (literal >= closure_literal_efun)
        return efun_literal(literal, owner);
    // Not registered for replace_program, unlike the closures of make_lfun_closure, since it names
    // no final index yet.
    return new_lfun_closure(CLOSURE_KIND_UNRESOLVED, owner, literal);
}

svalue make_lfun_closure(closure_kind kind, object& ob, int index)
{
    const svalue closure = new_lfun_closure(kind, ob, index);
    register_closure_for_replace_program(ob, closure);
    return closure;
}

svalue make_efun_closure_from_name(std::string_view name)
{
    if (!name.empty() && is_identifier_character(name.front()))
        return closure_from_identifier(name);
    const auto symbol = parse_operator_symbol(name);
    // The symbol must be the whole name; an operator with anything after it gives 0.
    return symbol && symbol->spelling == name ? instruction_closure(symbol->code, *this_job.current_object)
                                              : int_value(0);
}

void rebind_closure(svalue& closure, object& owner)
{
    if (!has_closure_record(closure)) {
        bind_closure(closure, owner);
    } else if (closure.subtype == CLOSURE_KIND_UNRESOLVED) {
        // In a new record, because other values may still take the old one for unresolved.
        const int literal = closure.as<lfun_closure_record>().index;
        // The new closure is complete before the old one is released, so an error while making it
        // leaves `closure` as it was. Offsets of 0 fit because the literal counts from the owner's
        // own program.
        release_value(std::exchange(closure, lfun_literal(literal, owner, {&loaded_program(owner), {}, 0, 0})));
    }
}

bool bind_closure(svalue& closure, object& ob)
{
    // A lambda that is already bound gets a new record around the same inner lambda, so bindings
    // do not nest.
    svalue bound{};
    if (!has_closure_record(closure))
        bound = closure_without_record(closure.subtype, ob);
    else if (closure.subtype == CLOSURE_KIND_UNBOUND_LAMBDA)
        bound = new_bound_lambda(closure.as<lambda_record>(), ob);
    else if (closure.subtype == CLOSURE_KIND_BOUND_LAMBDA)
        bound = new_bound_lambda(*closure.as<bound_lambda_record>().lambda, ob);
    else
        return false;
    // By now the new record holds its own reference to the lambda, so releasing the old closure
    // cannot free what both share.
    release_value(std::exchange(closure, bound));
    return true;
}

} // namespace corvane
