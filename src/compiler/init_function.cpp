/*
 * Strings the code that initializes variables together into one function. begin_initializer runs
 * before the code of the value is emitted and end_initializer after it, while call_inherited_init
 * makes a whole fragment by itself. `init` keeps the function's header and the place of the latest
 * closing jump, through which the next fragment is linked. finish_init_function must follow the
 * last fragment, since it writes a return over that jump.
 */
#include "compiler/init_function.h"

#include "compiler/branches.h"
#include "compiler/calls.h"
#include "compiler/code_buffer.h"
#include "compiler/compile_errors.h"
#include "compiler/function_table.h"
#include "compiler/type_checks.h"
#include "compiler/variable_table.h"
#include "lexer/identifiers.h"

namespace corvane {
namespace {

constexpr int jump_size = 3;

struct init_state {
    identifier_entry* name = nullptr; ///< null until there is a fragment
    int header = 0;
    int last_jump = 0;
    bool has_initializers = false;
    bool is_defined = false;
};

init_state init;

void open_first_fragment()
{
    init.name = find_or_add_identifier(init_function_name);
    if (init.name)
        init.header = emit_function_header(init.name->name, TYPE_MIXED, 0);
    else
        stop_for_want_of_memory();
}

void open_init_fragment()
{
    // With the last jump at 40, a code size of 43 means that nothing came between, so the jump is
    // cut off and the code runs on. At 90, the jump's operand at 41 is set to 90 instead.
    if (!init.name)
        open_first_fragment();
    else if (code_size() == init.last_jump + jump_size)
        truncate_code(init.last_jump);
    else if (code_size() <= max_short_operand)
        patch_short(init.last_jump + 1, code_size());
    else
        report_offset_overflow();
}

void close_init_fragment()
{
    init.last_jump = code_size();
    emit_instruction(OP_JUMP);
    emit_short(0);
}

} // namespace

void begin_initializer(const declaration& variable)
{
    declare_variable(variable);
    open_init_fragment();
}

void end_initializer(const declaration& variable, instruction operation, const expression& value)
{
    // Set here and not in call_inherited_init, so a call of an inherited __INIT does not bar
    // further inherit statements.
    init.has_initializers = true;
    check_initialization_operator(operation);
    if (type_checks.exact_types && !type_codes_compatible(variable.type, value.type)) {
        compile_error_formatted("Type mismatch %s when initializing %s",
                                type_pair_name(variable.type, value.type).c_str(), variable.name->name.c_str());
    }
    emit_instruction(OP_PUSH_IDENTIFIER_LVALUE);
    emit_byte(verify_declared(*variable.name).index);
    emit_instruction(OP_VOID_ASSIGN);
    close_init_fragment();
}

bool has_initializers()
{
    return init.has_initializers;
}

bool is_init_function_pending()
{
    return init.name && !init.is_defined;
}

void call_inherited_init(program& prog, int inherit_index)
{
    const std::optional<int> function = find_function_by_name(find_shared_string(init_function_name), prog);
    if (!function)
        return;
    open_init_fragment();
    emit_inherited_call(inherit_index, *function, 0);
    emit_instruction(OP_POP_VALUE);
    close_init_fragment();
}

void finish_init_function()
{
    if (!init.name)
        return;
    type_checks.exact_types = false;
    define_function(*init.name, {.offset = init.header, .return_type = TYPE_MIXED}, std::nullopt);
    // These fill two of the jump's three bytes; the third lies behind the return and is not
    // reached.
    patch_byte(init.last_jump, OP_CONST1);
    patch_byte(init.last_jump + 1, OP_RETURN);
    init.is_defined = true;
}

void forget_init_function()
{
    init = {};
}

void reset_init_function()
{
    init = {};
}

} // namespace corvane
