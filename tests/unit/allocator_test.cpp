/*
 * Checks the sizes, placement, merging and refusals of the allocator, then the sweep and the walk
 * over its blocks, and the plain writer to a descriptor. The tests share one global heap, so each
 * gives back what it took, by owned_block, by an explicit free or through the sweep. Placement
 * tests begin with a row of adjacent blocks, where the used ones keep the freed ones apart.
 */
#include "values/allocator.h"
#include "values/block_marks.h"
#include "values/gc_services.h"
#include "values/heap_range.h"
#include "values/raw_writers.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace corvane {
namespace {

void* allocate_words(std::uint32_t words)
{
    // The size in words includes one for the header: 10 words ask for a payload of 9.
    return allocate_block((words - 1) * word_size);
}

/// Blocks of these sizes, one directly behind the other.
std::vector<void*> allocate_row(std::initializer_list<std::uint32_t> sizes)
{
    std::vector<void*> row;
    for (const std::uint32_t words : sizes)
        row.push_back(allocate_words(words));
    for (std::size_t index = 1; index < row.size(); ++index)
        EXPECT_EQ(heap_block::of(row[index - 1]).above()->payload(), row[index]);
    return row;
}

void free_blocks(std::initializer_list<void*> blocks)
{
    for (void* const block : blocks)
        free_block(block);
}

TEST(Allocator, GivesExactlyTheWordsAskedFor)
{
    for (const std::size_t bytes : {1, 4, 5, 32, 33, 37, 262100, 262101, 1000000}) {
        const owned_block<void> block{allocate_block(bytes)};
        EXPECT_EQ(payload_size(block.get()), (bytes + 3) / 4 * 4) << bytes;
        EXPECT_EQ(reallocate_block(block.get(), 1), block.get());
    }
}

TEST(Allocator, TakesAnExactFitOrLeavesAUsefulRest)
{
    const auto row = allocate_row({12, 10, 30, 10});
    free_blocks({row[0], row[2]});

    // The free block of 12 words would leave a rest of a single word, so the 30 are split instead,
    // into 11 and 19. The 12 then serve as the exact fit below.
    EXPECT_EQ(allocate_words(11), row[2]);
    EXPECT_EQ(heap_block::of(row[2]).above()->words(), 19U);
    EXPECT_EQ(allocate_words(12), row[0]);
    free_blocks({row[0], row[1], row[2], row[3]});
}

TEST(Allocator, MergesAFreedBlockWithBothNeighbours)
{
    const auto row = allocate_row({10, 20, 30, 40, 10});
    // The middle block goes last, when both neighbours are already free: 20 + 30 + 40 gives the 90
    // words asked for next.
    free_blocks({row[1], row[3], row[2]});
    EXPECT_EQ(allocate_words(90), row[1]);
    free_blocks({row[0], row[1], row[4]});
}

TEST(Allocator, ABlockThatKeepsGrowingReusesTheAreasItLeft)
{
    constexpr std::size_t final_size = 2 << 20;
    const std::uint32_t before = heap.areas.bytes;
    void* block = allocate_block(1);
    for (std::size_t bytes = 1; block && bytes < final_size; bytes += 10000)
        block = reallocate_block(block, bytes);
    ASSERT_NE(block, nullptr);
    // The 210 sizes asked for add up to about 219 million bytes, so a heap that grows by less than
    // 8 MiB must have reused what the block left behind.
    EXPECT_LT(heap.areas.bytes - before, 4 * final_size);
    free_block(block);
}

TEST(Allocator, RefusesWhatIsTooLargeRatherThanWrap)
{
    const owned_block<void> block{allocate_block(8)};
    // The larger sizes would pass for small ones if cut short: (1 << 34) + 40 bytes are 2^32 + 10
    // words, or 10 in 32 bits, and SIZE_MAX wraps when rounded up to whole words.
    for (const std::size_t bytes : {std::size_t{65} << 20, std::size_t{1} << 30, std::size_t{1} << 32,
                                    (std::size_t{1} << 34) + 40, SIZE_MAX - 3, SIZE_MAX}) {
        EXPECT_EQ(allocate_block(bytes), nullptr) << bytes;
        EXPECT_EQ(reallocate_block(block.get(), bytes), nullptr) << bytes;
    }
}

TEST(Allocator, ASweepFreesAndReportsOnlyUnmarkedOrdinaryBlocks)
{
    void* const marked = allocate_block(8);
    void* const permanent = allocate_permanent_block(80);
    // Both texts are dropped for the sweep to find, one small block and one large. The permanent
    // block is unmarked too, but the expected counts leave it out.
    ASSERT_NE(copy_string("lost"), nullptr);
    ASSERT_NE(copy_string("a text that is too long for a small block"), nullptr);

    testing::internal::CaptureStderr();
    gc_clear_block_marks();
    gc_mark_block(marked);
    gc_free_unmarked_blocks();
    const std::string report = testing::internal::GetCapturedStderr();

    for (const char* const part :
         {"too long", "\n1 large blocks freed\nsmall block 0x", "lost", "\n1 small blocks freed\n"})
        EXPECT_NE(report.find(part), std::string::npos) << part;
    free_block(marked);
    free_permanent_block(permanent);
}

TEST(Allocator, AWalkShowsTheSmallBlocksMadeSinceTheLast)
{
    // Static, so that the callback can reach it without a capture.
    static std::vector<const void*> visited;
    const auto walk = [] {
        visited.clear();
        walk_marked_small_blocks([](const void* payload, std::size_t) { visited.push_back(payload); });
    };
    const owned_block<void> old_block{allocate_block(12)};
    walk();
    const owned_block<void> new_block{allocate_block(12)};
    free_block(allocate_block(20));
    walk();
    EXPECT_EQ(visited, std::vector<const void*>{new_block.get()});
}

TEST(RawWriters, FormatWithoutTheStandardStreams)
{
    testing::internal::CaptureStderr();
    // Numbers print unsigned, %x pads to eight digits, and an inserted text is not expanded again.
    // A %d without an argument prints nothing, nor does an unknown or unfinished directive.
    write_format(STDERR_FILENO, "100%% of %d, %x and %s; %d", {4000000000U, 0xbeefU, "%s"});
    write_format(STDERR_FILENO, "|%q|%", {1U, 2U});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "100% of 4000000000, 0000beef and %s; %d||");
}

#ifdef CORVANE_ADDRESS_SANITIZER
TEST(Allocator, TheSanitizerCatchesTheUseOfAFreedBlock)
{
    for (const auto& [size, index] : {std::pair{16, 0}, {16, 11}, {400, 0}, {400, 395}}) {
        auto* const block = static_cast<volatile char*>(allocate_block(size));
        free_block(const_cast<char*>(block));
        EXPECT_DEATH(block[index] = 1, "use-after-poison");
    }
}
#endif

} // namespace
} // namespace corvane
