// A source text compiled as a file of its own, for the tests of what the compiler makes.
#pragma once

#include "compiler/compile.h"
#include "compiler/state_reset.h"
#include "lexer/predefined_macros.h"
#include "lexer/state_reset.h"
#include "values/shared_strings.h"
#include "values/state_reset.h"

#include <cstdio>
#include <stdexcept>
#include <string>

namespace corvane {

/// What each test sets up before its first compile, on a compiler and a heap as at program start.
inline void prepare_compiling()
{
    reset_compiler_state();
    reset_lexer_state();
    reset_values_state();
    create_shared_string_table();
    prepare_lexer("master", {});
}

/// Throws when the text does not compile.
inline compile_result compile_text(const std::string& source)
{
    std::FILE* const file = std::tmpfile();
    std::fputs(source.c_str(), file);
    std::rewind(file);
    compile_result result = compile_source_file("test.c", fileno(file));
    std::fclose(file);
    if (!result.compiled_program)
        throw std::runtime_error{"does not compile: " + source};
    return result;
}

} // namespace corvane
