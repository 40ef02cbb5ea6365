/*
 * Keeps the variables in order of declaration and translates those positions into program indexes
 * on demand. define_variable appends an entry and usually binds the name to its position, which
 * later lookups use to find it again. Since an ordinary variable's index shifts with each new
 * virtual one, an index obtained early goes stale. make_variable_table and take_initial_values
 * place entries by index, and have to run before forget_variables empties the table.
 */
#include "compiler/variable_table.h"

#include "compiler/compile_errors.h"
#include "lexer/identifiers.h"

#include <algorithm>

namespace corvane {
namespace {

struct declared_variable {
    shared_string name; ///< kept alive by the identifier table
    std::uint32_t flags;
    int rank; ///< among the virtual variables, or among the others
    svalue initial_value;

    bool has(function_word flag) const { return (flags & flag) != 0; }
    // With two virtual variables, the first ordinary one (rank 0) has index 2; a third virtual
    // variable moves it to 3, though its rank stays.
    int index() const { return has(FUNC_VIRTUAL) ? rank : virtual_variable_count() + rank; }
};

struct declared_variable_table {
    std::vector<declared_variable> variables;
    int virtual_count = 0;
};
declared_variable_table variable_table;

void check_redefinition(const declared_variable& existing, std::uint32_t flags)
{
    // A hidden newcomer does not take over the name, so it redefines nothing.
    if (existing.has(FUNC_NOMASK) && (flags & FUNC_HIDDEN) == 0)
        compile_error_formatted(R"(Illegal to redefine 'nomask' variable "%s")", existing.name.c_str());
}

/// A save file has one line for a name, so of two variables that share one, only one may be saved.
void keep_one_saved(declared_variable& existing, declared_variable& newcomer)
{
    // An inherited newcomer gives way to the existing variable; one declared in the program itself
    // takes precedence, and the existing one becomes static.
    if (!existing.has(FUNC_STATIC) && !newcomer.has(FUNC_STATIC))
        (newcomer.has(FUNC_INHERITED) ? newcomer : existing).flags |= FUNC_STATIC;
}

} // namespace

int virtual_variable_count()
{
    return variable_table.virtual_count;
}

int non_virtual_variable_count()
{
    return static_cast<int>(variable_table.variables.size()) - variable_table.virtual_count;
}

void define_variable(identifier_entry& name, std::uint32_t flags, svalue initial_value)
{
    // The rank must be taken before the entry is added, or an ordinary variable would count
    // itself. With three variables, one of them virtual, the next ordinary one gets rank 2 and
    // index 3.
    const int rank = (flags & FUNC_VIRTUAL) != 0 ? variable_table.virtual_count++ : non_virtual_variable_count();
    variable_table.variables.push_back({name.name, flags, rank, initial_value});

    // Reads the old binding, so it has to come before the name is bound anew. The references are
    // taken after push_back, which may move the entries.
    if (name.variable != identifier_entry::none) {
        check_redefinition(variable_table.variables[name.variable], flags);
        keep_one_saved(variable_table.variables[name.variable], variable_table.variables.back());
    }
    if ((flags & FUNC_HIDDEN) == 0)
        name.variable = static_cast<int>(variable_table.variables.size()) - 1;
}

void redefine_virtual_variable(identifier_entry& name, std::uint32_t flags, int index)
{
    if ((flags & FUNC_HIDDEN) != 0)
        return;
    // A virtual variable's rank is its index. One with this index must exist, because the result
    // is used without a check.
    const auto variable =
        std::find_if(variable_table.variables.begin(), variable_table.variables.end(),
                     [index](const declared_variable& one) { return one.has(FUNC_VIRTUAL) && one.rank == index; });
    const int number = static_cast<int>(variable - variable_table.variables.begin());
    // Meeting the same variable again by another path is no redefinition.
    if (name.variable != identifier_entry::none && name.variable != number)
        check_redefinition(variable_table.variables[name.variable], flags);

    // What one path hands on stays visible, whatever the other hides.
    if ((flags & FUNC_PRIVATE) == 0)
        variable->flags &= ~FUNC_PRIVATE;
    name.variable = number;
}

void set_initial_value(const identifier_entry& name, svalue value)
{
    // The name must already be bound. The new value is in place before the old one is released.
    release_value(std::exchange(variable_table.variables[name.variable].initial_value, value));
}

global_variable verify_declared(const identifier_entry& name)
{
    if (name.variable == identifier_entry::none) {
        compile_error_formatted("Variable %s not declared !", name.name.c_str());
        return {TYPE_MIXED, false, 0};
    }
    const declared_variable& variable = variable_table.variables[name.variable];
    // The cast keeps the basic type, the array bit and the reference bit, which fill the low eight
    // bits, and drops higher flags.
    return {static_cast<std::uint8_t>(variable.flags), variable.has(FUNC_VIRTUAL), variable.index()};
}

int closure_operand(int number)
{
    if (number < closure_literal_variable || number >= closure_literal_efun)
        return number;
    // If an ordinary variable was declared first and a virtual one second, offset 0 becomes 1 and
    // offset 1 becomes 0. Numbers outside the variable range pass unchanged.
    return closure_literal_variable + variable_table.variables[number - closure_literal_variable].index();
}

std::vector<variable_entry> make_variable_table()
{
    std::vector<variable_entry> table(variable_table.variables.size());
    // Ranks have no gaps in either group, so each slot is filled exactly once.
    for (const declared_variable& variable : variable_table.variables)
        table[variable.index()] = {variable.name, variable.flags & ~(FUNC_HIDDEN | FUNC_INHERITED)};
    return table;
}

std::vector<svalue> take_initial_values()
{
    std::vector<svalue> values(variable_table.variables.size());
    for (declared_variable& variable : variable_table.variables)
        values[variable.index()] = take_value(variable.initial_value);
    return values;
}

void forget_variables()
{
    for (const declared_variable& variable : variable_table.variables)
        release_value(variable.initial_value);
    variable_table.variables.clear();
    // Must be cleared along with the list: a leftover count of 2 would make the ordinary variables
    // number -2.
    variable_table.virtual_count = 0;
}

void reset_variable_table()
{
    variable_table = {};
}

} // namespace corvane
