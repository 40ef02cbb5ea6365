/*
 * Compiles variables, indexing and ranges as code that reads them, and rewrites that code once an
 * lvalue turns out to be needed. Each such expression carries the index of a place, which records
 * its operand code, its container's place and the instructions that would make the lvalue. An
 * assignment, increment or reference cuts out the reading code, and emit_lvalue builds the lvalue
 * from the chain of places. The places pile up in one shared list, so the indices in expressions
 * hold only until forget_places or reset_lvalues.
 */
#include "compiler/lvalues.h"

#include "compiler/code_buffer.h"
#include "compiler/compile_errors.h"
#include "compiler/declarations.h"
#include "compiler/literal_code.h"
#include "compiler/type_checks.h"
#include "compiler/variable_table.h"
#include "lexer/identifiers.h"

#include <algorithm>

namespace corvane {
namespace {

/// The lvalue that dies with the next instruction, and the one that a called function may keep.
struct lvalue_instructions {
    // OP_NONE means that there is no such lvalue, which is what has_lvalue tests.
    instruction plain = OP_NONE;
    instruction protecting = OP_NONE;
};

/// What stands in for an instruction that reads part of a container.
struct selector {
    instruction reads;
    lvalue_instructions from_lvalue; ///< when the container itself is given as an lvalue
    lvalue_instructions from_value;
};

// An empty first pair means that the container is used by value even if it is an lvalue, as for
// OP_MAP_INDEX. An empty second pair means that a range of a plain value has no lvalue.
constexpr selector selectors[] = {
    {OP_INDEX,
     {OP_INDEX_LVALUE, OP_PROTECTED_INDEX_LVALUE},
     {OP_PUSH_INDEXED_LVALUE, OP_PUSH_PROTECTED_INDEXED_LVALUE}},
    {OP_RINDEX,
     {OP_RINDEX_LVALUE, OP_PROTECTED_RINDEX_LVALUE},
     {OP_PUSH_RINDEXED_LVALUE, OP_PUSH_PROTECTED_RINDEXED_LVALUE}},
    {OP_MAP_INDEX, {}, {OP_PUSH_INDEXED_MAP_LVALUE, OP_PUSH_PROTECTED_INDEXED_MAP_LVALUE}},
    {OP_RANGE, {OP_RANGE_LVALUE, OP_PROTECTED_RANGE_LVALUE}, {}},
    {OP_NR_RANGE, {OP_NR_RANGE_LVALUE, OP_PROTECTED_NR_RANGE_LVALUE}, {}},
    {OP_RN_RANGE, {OP_RN_RANGE_LVALUE, OP_PROTECTED_RN_RANGE_LVALUE}, {}},
    {OP_RR_RANGE, {OP_RR_RANGE_LVALUE, OP_PROTECTED_RR_RANGE_LVALUE}, {}},
    {OP_EXTRACT2, {OP_EXTRACT_LVALUE, OP_PROTECTED_EXTRACT_LVALUE}, {}},
};

/// Its lvalue is: the stretch of code, then the lvalue of the container if it has one, then the instruction.
struct place {
    /// Counted from the start of the expression, which every container shares with its elements.
    int stretch_start = 0;
    // Both offsets are relative, so they still hold when code in front of the expression is cut
    // and the expression moves.
    int stretch_end = 0;

    int container = expression::no_place;
    lvalue_instructions forms; ///< none for a range of something that is no lvalue
    std::optional<int> variable_index{};

    /// The container's type has no elements. What that error is called depends on the use.
    bool is_ill_typed = false;
};

struct place_list {
    std::vector<place> places;
};
place_list lvalues;

// Gives an index and not a pointer, because the vector may move its places as it grows.
int add_place(const place& added)
{
    lvalues.places.push_back(added);
    return static_cast<int>(lvalues.places.size()) - 1;
}

expression emit_variable_access(type_code type, instruction reads, instruction pushes_lvalue, int index)
{
    const int start = code_size();
    emit_instruction(reads);
    emit_byte(index);
    // A variable needs no operand code, so its stretch stays empty, and both forms are the same
    // instruction.
    return {start, type, OP_NONE, add_place({.forms = {pushes_lvalue, pushes_lvalue}, .variable_index = index})};
}

bool has_lvalue(const expression& value)
{
    return value.place != expression::no_place && lvalues.places[value.place].forms.plain != OP_NONE;
}

/// Emits `operation` behind its operands, the first of which starts at `operands`.
expression emit_selection(const expression& container, instruction operation, int operands, type_code type)
{
    // `operation` must be the `reads` of some row, since the search result is used directly.
    const selector& forms = *std::find_if(std::begin(selectors), std::end(selectors),
                                          [operation](const selector& row) { return row.reads == operation; });
    // Taken before the operation is emitted, so that the stretch ends with the operands. It starts
    // at 0 and thus holds the container's code too, which supplies a value. With an lvalue
    // container it shrinks to the operands, since the container is then rebuilt from its own
    // place.
    place selected{.stretch_end = code_size() - container.start, .forms = forms.from_value};
    if (has_lvalue(container) && forms.from_lvalue.plain != OP_NONE) {
        selected.stretch_start = operands - container.start;
        selected.container = container.place;
        selected.forms = forms.from_lvalue;
    }
    emit_instruction(operation);
    return {container.start, type, OP_NONE, add_place(selected)};
}

expression emit_element(const expression& container, instruction operation, int operands, std::optional<type_code> type)
{
    // Unchecked code may have put anything into the container.
    const expression element =
        emit_selection(container, operation, operands, type_checks.exact_types && type ? *type : TYPE_MIXED);
    // Only marked here; use_as_value and emit_lvalue report it.
    lvalues.places[element.place].is_ill_typed = !type;
    return element;
}

std::optional<type_code> element_type(type_code container, instruction operation)
{
    if (is_array_type(container))
        return basic_type_of(container);
    if (container == TYPE_STRING)
        return TYPE_INT;
    // Under any other operation, such as OP_RINDEX, a mapping gives no type and the element ends
    // up ill-typed.
    if (container == TYPE_MIXED || (container == TYPE_MAPPING && operation == OP_INDEX))
        return TYPE_MIXED;
    return std::nullopt;
}

// A key may have any type but a reference; any other index must possibly be a number.
void check_index(const expression& index, bool is_key)
{
    if (is_reference_type(index.type))
        check_type(false, "Reference used as index");
    else
        check_type(is_key || may_be(index.type, TYPE_INT), "Bad type of index");
}

/// `target` is the expression whose code was `value_code`.
void emit_lvalue(const expression& target, const code_fragment& value_code, instruction lvalue_instructions::*form)
{
    check_type(!lvalues.places[target.place].is_ill_typed, "Bad type to indexed lvalue");
    if (!has_lvalue(target))
        print_compile_error("Need lvalue for range lvalue.");

    // For `a[i][j]` with a local `a`, the walk goes from the outermost place inward and pastes the
    // code of `j`, then that of `i`. In reverse order the plain instructions are
    // OP_PUSH_LOCAL_VARIABLE_LVALUE, OP_INDEX_LVALUE for `i` and OP_INDEX_LVALUE for `j`, so each
    // finds its container's lvalue on top and its own index beneath. The pointers stay valid
    // because no place is added meanwhile.
    std::vector<const place*> steps;
    for (int index = target.place; index != expression::no_place; index = lvalues.places[index].container) {
        const place& step = lvalues.places[index];
        paste_code(std::span{value_code}.subspan(step.stretch_start, step.stretch_end - step.stretch_start));
        steps.push_back(&step);
    }
    std::reverse(steps.begin(), steps.end());
    for (const place* step : steps) {
        emit_instruction(step->forms.*form);
        if (step->variable_index)
            emit_byte(*step->variable_index);
    }
}

bool may_be_assigned(type_code target, instruction operation, type_code value)
{
    // `s += 1` is accepted for a string although the types differ; without this exception the two
    // types have to be compatible.
    const bool appends_number =
        operation == OP_ADD_EQ && target == TYPE_STRING && (value == TYPE_INT || value == TYPE_FLOAT);
    return appends_number || type_codes_compatible(target, value);
}

} // namespace

expression emit_variable(const identifier_entry& name)
{
    // The local is looked at first, so it hides a global of the same name.
    if (name.local != identifier_entry::none)
        return emit_variable_access(local_type(name.local), OP_LOCAL, OP_PUSH_LOCAL_VARIABLE_LVALUE, name.local);

    const global_variable variable = verify_declared(name);
    if (variable.is_virtual)
        return emit_variable_access(variable.type, OP_VIRTUAL_VARIABLE, OP_PUSH_VIRTUAL_VARIABLE_LVALUE,
                                    variable.index);
    return emit_variable_access(variable.type, OP_IDENTIFIER, OP_PUSH_IDENTIFIER_LVALUE, variable.index);
}

expression emit_index(const expression& container, instruction operation, const expression& index)
{
    check_index(index, operation == OP_INDEX && may_be(container.type, TYPE_MAPPING));
    return emit_element(container, operation, index.start, element_type(container.type, operation));
}

expression emit_map_index(const expression& container, const expression& key, const expression& column)
{
    // The key may have any type, but the column has to be a number. The stretch starts at the key
    // and so covers both.
    check_index(key, true);
    check_index(column, false);
    const auto type = may_be(container.type, TYPE_MAPPING) ? std::optional{TYPE_MIXED} : std::nullopt;
    return emit_element(container, OP_MAP_INDEX, key.start, type);
}

expression emit_range(const expression& container, instruction operation, const expression& from, const expression& to)
{
    const bool has_ranges = may_be(container.type, TYPE_STRING) || is_array_type(container.type);
    check_type(has_ranges && may_be(from.type, TYPE_INT) && may_be(to.type, TYPE_INT),
               "Bad type of argument used for range");
    // Starting at `from` makes the stretch cover both bounds. The result keeps the container's
    // type, as part of a string is a string.
    return emit_selection(container, operation, from.start, has_ranges ? container.type : TYPE_MIXED);
}

expression emit_open_range(const expression& container, const expression& from)
{
    // The code holds a single bound; passing it twice only satisfies the type check for `to`.
    return emit_range(container, OP_EXTRACT2, from, from);
}

// Emits nothing. `source` needs a place, so it has to come from a variable, an index or a range.
expression use_as_value(const expression& source)
{
    check_type(!lvalues.places[source.place].is_ill_typed, "Bad type to indexed value");
    return source;
}

// The target must be the last of the code, because everything from its start on is cut out and
// replaced.
void make_lvalue(const expression& target)
{
    emit_lvalue(target, cut_code(target.start, code_size()), &lvalue_instructions::plain);
}

// Uses the protecting form at every step of the chain, not just the last, since the callee may
// keep the reference.
expression make_reference(const expression& target)
{
    emit_lvalue(target, cut_code(target.start, code_size()), &lvalue_instructions::protecting);
    return {target.start, static_cast<type_code>(target.type | TYPE_REFERENCE)};
}

expression emit_increment(const expression& target, instruction operation)
{
    // Prefix and postfix forms report a wrong type under the shared OP_INC or OP_DEC.
    if (type_checks.exact_types && !may_be(target.type, TYPE_INT))
        argument_type_error(operation == OP_PRE_INC || operation == OP_POST_INC ? OP_INC : OP_DEC, target.type);
    make_lvalue(target);
    emit_instruction(operation);
    return {target.start, TYPE_INT, operation};
}

expression emit_assignment(const expression& target, instruction operation, const expression& value)
{
    // Cutting the target from in front of the value puts the value first and the lvalue behind it:
    // `a = 1` for a local becomes OP_CONST1, OP_PUSH_LOCAL_VARIABLE_LVALUE, OP_ASSIGN. After this
    // value.start no longer fits the code, so only the value's type is used below.
    emit_lvalue(target, cut_code(target.start, value.start), &lvalue_instructions::plain);
    emit_instruction(operation);

    if (type_checks.exact_types && !may_be_assigned(target.type, operation, value.type))
        type_error("Bad assignment. Rhs", value.type);
    refuse_stored_reference(value);
    // A plain assignment has the type of its value, a compound one that of its target.
    return {target.start, operation == OP_ASSIGN ? value.type : target.type, operation};
}

expression refuse_assignment(const expression& target)
{
    print_compile_error("Illegal LHS");
    // The target's code stays in place and stands as the value of the refused assignment.
    return {target.start, TYPE_MIXED};
}

void forget_places()
{
    // Assigning a new vector, unlike clear(), also lets go of the capacity.
    lvalues.places = std::vector<place>{};
}

void reset_lvalues()
{
    lvalues = {};
}

} // namespace corvane
