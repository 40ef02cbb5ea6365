// A compile that runs out of memory, wherever that happens, fails as any other does and gives everything back.
#include "compiler/compile.h"
#include "lexer/predefined_macros.h"
#include "values/large_blocks.h"
#include "values/small_blocks.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace corvane {
namespace {

constexpr const char* source = R"(
#pragma combine_strings
int counter;
g(a_long_name_for_an_argument) {
    switch (a_long_name_for_an_argument) { case "one" + " label": return "two" + " parts"; }
    return 'a_symbol + never_defined();
}
mixed x = ({ #'g, #'counter, #'write, ([]), order_alist(({ 2, 1 }), ({ "b", "a" })), ({ 1, 2, 3, 4, 5, 6, 7, 8 }) });
)";

std::uint32_t bytes_in_use()
{
    const small_block_statistics small = count_small_blocks();
    return large_blocks.in_use.bytes - small.chunks.bytes + small.in_use.bytes;
}

bool compiles(std::FILE* file)
{
    std::rewind(file);
    const compile_result result = compile_source_file("test.c", fileno(file));
    EXPECT_NE(result.has_errors, result.compiled_program != nullptr);
    return !result.has_errors;
}

TEST(CompilerMemory, EveryShortageIsACompileErrorAndLeaksNothing)
{
    allocator.max_malloced = 1 << 18;
    create_shared_string_table();
    prepare_lexer("master", {});
    std::FILE* const file = std::tmpfile();
    std::fputs(source, file);

    // Blocks of every small size and some larger, so that each kind of request is the one to fail at some time.
    std::vector<void*> ballast;
    for (std::size_t count = 0; void* const block = allocate_block(count % 20 * 4 + 4); ++count)
        ballast.push_back(block);
    for (std::size_t size = 4; size <= largest_small_request; size += 4) {
        while (void* const block = allocate_block(size))
            ballast.insert(ballast.begin(), block);
    }

    int failures = 0;
    for (bool compiled = false; !compiled; failures += compiled ? 0 : 1) {
        ASSERT_FALSE(ballast.empty());
        free_block(ballast.back());
        ballast.pop_back();
        const std::uint32_t before = bytes_in_use();
        compiled = compiles(file);
        ASSERT_EQ(bytes_in_use(), before) << "after " << failures << " failures";
    }
    EXPECT_GT(failures, 20);
    std::fclose(file);
}

} // namespace
} // namespace corvane
