// A source text compiled as a file of its own, for the tests of what the compiler makes.
#pragma once

#include "compiler/compile.h"
#include "lexer/predefined_macros.h"
#include "values/shared_strings.h"

#include <cstdio>
#include <stdexcept>
#include <string>

namespace corvane {

/// What a suite of such tests sets up once, before its first compile.
inline void prepare_compiling()
{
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
