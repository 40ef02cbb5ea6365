// `#'name` and `#'operator`. A name is resolved where it stands, so it has to be declared by then.
#include "lexer/literals.h"

#include "compiler/byte_code.h"
#include "compiler/simul_efuns.h"
#include "lexer/identifiers.h"
#include "lexer/operator_symbols.h"
#include "lexer/source_input.h"

namespace corvane {
namespace {

// One past the largest 16-bit operand, so simul_efuns have the 2048 numbers from 0xf800 to 0xffff.
constexpr int closure_literal_end = 0x10000;

/// What the token carries after an error.
constexpr int no_closure = closure_literal_efun;

int scan_operator_closure()
{
    const auto symbol = parse_operator_symbol(input_ahead());
    if (!symbol) {
        print_compile_error("Missing function name after #'");
        return no_closure;
    }
    // The input moves on only when an operator was recognised; after the error above it stays
    // where it was.
    source_input.input_position += symbol->spelling.size();
    return closure_literal_efun + symbol->code;
}

int reserved_word_closure(const identifier_entry& word)
{
    if (const auto code = reserved_word_operator(word.reserved))
        return closure_literal_efun + *code;
    compile_error_formatted("No closure associated with reserved word '%s'", word.name.c_str());
    return no_closure;
}

/// Each kind of closure has the numbers from `first` to just before `end`.
int numbered_closure(const identifier_entry& name, int index, int first, int end)
{
    // Variable 5 becomes 0xe805. Variable 2048 would become 0xf000, the first number of the efuns,
    // and is refused.
    if (first + index < end)
        return first + index;
    compile_error_formatted("Too high function index of %s for #'", name.name.c_str());
    return no_closure;
}

int named_closure(const identifier_entry& name, bool wants_efun)
{
    if (name.reserved != TOKEN_END)
        return reserved_word_closure(name);

    // With efun:: in front, functions and simul_efuns are passed over, but only if the name may
    // bypass its simul_efun. Otherwise the prefix has no effect on the lookup.
    if (!wants_efun || !may_bypass_simul_efun(name)) {
        if (name.function != identifier_entry::none)
            return numbered_closure(name, name.function, 0, closure_literal_variable);
        if (name.simul_efun != identifier_entry::none)
            return numbered_closure(name, name.simul_efun, closure_literal_simul_efun, closure_literal_end);
    }
    // The number comes from compiles_to, the instruction that the efun's row in the table leads
    // to, not from the row itself.
    if (name.efun != OP_NONE)
        return closure_literal_efun + instruction_table[name.efun].compiles_to;
    // Variables come last, so a function, simul_efun or efun of the same name hides the variable.
    if (name.variable != identifier_entry::none)
        return numbered_closure(name, name.variable, closure_literal_variable, closure_literal_efun);

    compile_error_formatted("Undefined function: %s", name.name.c_str());
    return no_closure;
}

} // namespace

token scan_closure()
{
    take_input("#'");
    // The first character behind #' decides: anything that cannot belong to an identifier is read
    // as an operator.
    if (!is_identifier_character(*source_input.input_position))
        return {TOKEN_CLOSURE, scan_operator_closure()};

    const bool wants_efun = take_input("efun::");
    const identifier_entry* const name = find_or_add_identifier(take_input_while(is_identifier_character));
    if (!name)
        return out_of_memory_token();
    return {TOKEN_CLOSURE, named_closure(*name, wants_efun)};
}

} // namespace corvane
