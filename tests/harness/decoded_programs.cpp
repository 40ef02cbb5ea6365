// Linked into a driver with --wrap, this decodes every program that the driver
// compiles, as soon as it is compiled, and ends the driver at the first one
// whose byte code is at fault.
#include "compiler/compile.h"
#include "program_decoder.h"
#include "stand_in.h"

#include <cstdio>
#include <cstdlib>

using namespace corvane;

STAND_IN(compile_source_file, "_ZN7corvane19compile_source_fileEPKci", wrapped_compile_source_file,
         real_compile_source_file);

compile_result wrapped_compile_source_file(const char* file_name, int descriptor)
{
    compile_result result = real_compile_source_file(file_name, descriptor);
    if (!result.compiled_program)
        return result;
    const std::vector<std::string> faults = byte_code_faults(*result.compiled_program);
    if (faults.empty())
        return result;
    for (const std::string& fault : faults)
        std::fprintf(stderr, "byte code at fault: %s\n", fault.c_str());
    std::abort();
}
