#include "compiler/compile.h"

#include "compiler/code_buffer.h"
#include "compiler/compile_errors.h"
#include "compiler/function_table.h"
#include "compiler/init_function.h"
#include "compiler/initial_values.h"
#include "compiler/lvalues.h"
#include "compiler/parser_input.h"
#include "compiler/program_layout.h"
#include "compiler/program_strings.h"
#include "compiler/variable_table.h"
#include "lexer/lexer.h"
#include "lexer/source_input.h"
#include "values/scoped_value.h"

namespace corvane {
namespace {

void begin_compilation(int descriptor)
{
    compilation.compile_error_count = 0;
    compilation.compile_stopped = false;
    begin_lexing_file(descriptor);
}

/// The tables may outgrow their operands while the parse goes on; the program is refused only now, so that the
/// whole file has been checked.
void report_full_tables()
{
    if (std::ssize(prog_strings()) > max_short_operand)
        print_compile_error("Too many strings");
    // A file with errors does not get its __INIT, which would still be one of its functions.
    if (function_count() + (is_init_function_pending() ? 1 : 0) > max_short_operand)
        print_compile_error("Too many functions");
    if (virtual_variable_count() + non_virtual_variable_count() > max_variables)
        print_compile_error("Too many variables");
}

compile_result finish_compilation(const char* file_name)
{
    compile_result result;
    result.inherit_file_wanted = take_inherit_file_wanted();
    result.inherits_approved = inherits_approved_object();
    const auto may_build = [&result] { return compilation.compile_error_count == 0 && !result.inherit_file_wanted; };
    // __INIT is one of the functions that are counted.
    if (may_build())
        finish_init_function();
    report_full_tables();
    if (may_build()) {
        finish_initial_closures();
        result.compiled_program = lay_out_program(file_name);
    }
    if (!compat_mode && result.compiled_program)
        result.compiled_initial_values = take_initial_values();
    result.has_errors = compilation.compile_error_count > 0;
    return result;
}

/// Nothing of the compiler outlives a compile, so the garbage collector need not know of it.
void forget_compilation()
{
    forget_places();
    forget_arguments();
    forget_declarations();
    forget_init_function();
    forget_initial_values();
    forget_variables();
    forget_functions();
    forget_inherits();
    forget_prog_strings();
    forget_code();
    end_lexing_file();
    forget_include_names();
}

} // namespace

compile_result::compile_result(compile_result&& other) noexcept
    : inherit_file_wanted{std::exchange(other.inherit_file_wanted, {})}, has_errors{other.has_errors},
      compiled_program{other.take_program()}, compiled_initial_values{std::exchange(other.compiled_initial_values, {})},
      inherits_approved{other.inherits_approved}
{
}

compile_result::~compile_result()
{
    release_values(compiled_initial_values);
    if (compiled_program)
        free_prog(*compiled_program, true);
    if (inherit_file_wanted)
        release_shared_string(inherit_file_wanted);
}

compile_result compile_source_file(const char* file_name, int descriptor)
{
    const scoped_value compiling{compilation.current_file_name, file_name};
    const scope_exit clean_up{forget_compilation};
    begin_compilation(descriptor);
    parse_program();
    pay_for_source_text();
    return finish_compilation(file_name);
}

} // namespace corvane
