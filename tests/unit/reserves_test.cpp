/*
 * Exhausts a small heap at different privileges and checks which memory reserves are spent, what
 * is printed, and how the process ends or asks for a shutdown. The fixture starts each test with
 * full reserves and keeps the blocks it eats, so that a test can hand back a chosen amount before
 * it refills. Cases that end the process run as death tests, in a child whose heap does not affect
 * the parent.
 */
#include "values/allocator.h"
#include "values/main_loop_jobs.h"
#include "values/reserves.h"
#include "values/state_reset.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

constexpr std::size_t bite = 1000;

std::string spent(const char* name)
{
    return std::string{"Temporary out of MEMORY. Freeing "} + name + " reserve.\n";
}

class Reserves : public testing::Test {
protected:
    void SetUp() override
    {
        reset_values_state();
        // A limit of 2 MiB lets blocks of 1000 bytes use up the heap quickly.
        allocator.max_malloced = 2 << 20;
        allocate_memory_reserves();
    }

    void TearDown() override { give_back(eaten_.size()); }

    /// Allocates until that fails. Returns what the allocator said.
    std::string eat_all(memory_privilege privilege)
    {
        memory.privilege = privilege;
        testing::internal::CaptureStderr();
        while (void* const block = allocate_block(bite))
            eaten_.push_back(block);
        return testing::internal::GetCapturedStderr();
    }

    // Frees the newest blocks first. The count must not exceed what eaten_ holds, since back() on
    // an empty vector is undefined.
    void give_back(std::size_t blocks)
    {
        for (; blocks > 0; --blocks, eaten_.pop_back())
            free_block(eaten_.back());
    }

    std::vector<void*> eaten_;
};

TEST_F(Reserves, EachPrivilegeSpendsItsOwnAndThoseBelow)
{
    EXPECT_EQ(eat_all(memory_privilege::user), spent("user"));
    EXPECT_TRUE(memory.exhausted && main_loop_jobs.gc_requested && main_loop_jobs.extra_pending);
    EXPECT_EQ(allocate_block(1), nullptr);
    // The user reserve is already gone, so only the master's message appears.
    EXPECT_EQ(eat_all(memory_privilege::master), spent("master"));
    EXPECT_NE(memory.system_reserve.block, nullptr);
}

TEST_F(Reserves, AtSystemPrivilegeTheProgramEndsAfterTheLast)
{
    memory.privilege = memory_privilege::system;
    EXPECT_EXIT(while (allocate_block(bite)) continue, testing::ExitedWithCode(2),
                spent("user") + spent("master") + spent("system") + "Totally out of MEMORY.\n");
}

TEST_F(Reserves, AShortageOnThatWayOutEndsItAtOnce)
{
    // Without a capture the lambda converts to the plain function pointer that atexit takes. Twice
    // the limit can never be met, whatever reserves are freed.
    static constexpr auto ask_too_much = [] { EXPECT_EQ(allocate_block(2 * allocator.max_malloced), nullptr); };
    memory.privilege = memory_privilege::system;
    // The first shortage starts the exit, whose handler runs short again; status 3 instead of 2
    // shows that the second one was recognised.
    EXPECT_EXIT((std::atexit(ask_too_much), ask_too_much()), testing::ExitedWithCode(3), "Totally out of MEMORY.\n$");
}

TEST_F(Reserves, ARefillThatFallsShortAsksForAShutdown)
{
    eat_all(memory_privilege::master);
    refill_memory_reserves();
    // Each exchange clears the request, so that the next refill is judged by itself. Nothing was
    // freed yet, so the master reserve is still missing and the delay is 1 minute.
    EXPECT_EQ(std::exchange(memory.slow_shutdown_minutes, 0), 1);

    // 200 blocks give back 200000 bytes: enough for the master reserve, but not for the user
    // reserve too, hence the longer delay of 6.
    give_back(200);
    refill_memory_reserves();
    EXPECT_NE(memory.master_reserve.block, nullptr);
    EXPECT_EQ(std::exchange(memory.slow_shutdown_minutes, 0), 6);

    give_back(eaten_.size());
    refill_memory_reserves();
    EXPECT_NE(memory.user_reserve.block, nullptr);
    EXPECT_EQ(memory.slow_shutdown_minutes, 0);
}

TEST_F(Reserves, OneOfSizeZeroIsNeverMissed)
{
    eat_all(memory_privilege::user);
    // The reserve is spent first, so the refill finds no block there and must accept that because
    // the size is 0.
    const std::int32_t size = std::exchange(memory.user_reserve.size, 0);
    refill_memory_reserves();
    memory.user_reserve.size = size;
    EXPECT_EQ(memory.slow_shutdown_minutes, 0);
}

} // namespace
} // namespace corvane
