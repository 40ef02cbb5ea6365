/*
 * Brings the lexer back to its start state; assigning {} to the shared structs reapplies their
 * member initialisers, so a new field there needs no line here.
 */
#include "lexer/state_reset.h"

#include "lexer/auto_include.h"
#include "lexer/conditionals.h"
#include "lexer/identifiers.h"
#include "lexer/if_expression.h"
#include "lexer/includes.h"
#include "lexer/lexer.h"
#include "lexer/pragmas.h"
#include "lexer/source_input.h"

namespace corvane {

void reset_lexer_state()
{
    reset_source_input();
    lexing = {};
    pragmas = {};

    reset_auto_include();
    reset_conditionals();
    reset_identifiers();
    reset_if_expression();
    reset_includes();
}

} // namespace corvane
