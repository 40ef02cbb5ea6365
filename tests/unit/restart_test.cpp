// A game left in the middle of its work, and a new one started in the same process:
// the new one must be as the first was, as if the process were new.
// This needs a whole game in the process, and borrows the fuzzers' sandbox for it.
#include "harness/sandbox.h"
#include "host/consoles.h"
#include "users/interactive.h"
#include "values/array.h"
#include "values/heap_range.h"
#include "values/large_blocks.h"
#include "values/mapping.h"
#include "values/shared_strings.h"
#include "values/small_blocks.h"
#include "world/heart_beat.h"
#include "world/living_names.h"
#include "world/loader.h"
#include "world/object_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace corvane {
namespace {

// Leaves behind what a game keeps between jobs: clones, a living name, a call_out, a
// heart beat, shared strings, arrays and mappings held by variables, and a mapping
// that waits to be compacted.
constexpr const char* busy_source = R"(
mixed *kept;
mapping names;

void tick() { call_out("tick", 5); }
void heart_beat() {}

void fill() {
    int i;
    kept = allocate(300);
    names = ([]);
    for (i = 0; i < 300; i++) {
        kept[i] = clone_object("scratch/busy");
        names["restarted " + i] = ({ i, "piece " + i });
    }
    set_living_name("restarted");
    call_out("tick", 5);
    set_heart_beat(1);
    m_delete(names, "restarted 7");
}
)";

/// What a fresh game is made of, as the records' own figures tell it.
std::vector<long long> figures()
{
    const small_block_statistics small = count_small_blocks();
    return {objects.count,
            heart_beats.queue.count,
            connected_users.count,
            consoles.connected,
            objects.bytes,
            arrays.count,
            arrays.memory,
            all_mappings.count,
            all_mappings.bytes,
            shared_strings.distinct_strings,
            shared_strings.distinct_string_bytes,
            heap.areas.count,
            large_blocks.in_use.count,
            large_blocks.in_use.bytes,
            small.in_use.count,
            small.in_use.bytes};
}

TEST(Restart, AGameLeftBusyGivesWayToOneAsNewAsTheFirst)
{
    enter_sandbox();
    // A player at a console.
    type_at_console(0, "");
    const std::vector<long long> fresh = figures();

    write_sandbox_file("scratch/busy.c", busy_source);
    ASSERT_TRUE(call_in_sandbox("scratch/busy", "fill"));
    run_until_idle();
    ASSERT_NE(find_object("scratch/busy"), nullptr);
    ASSERT_NE(figures(), fresh);

    leave_sandbox();
    enter_sandbox();
    EXPECT_EQ(find_object("scratch/busy"), nullptr);
    EXPECT_EQ(lookup_living("restarted", living_kind::any), nullptr);
    type_at_console(0, "");
    EXPECT_EQ(figures(), fresh);

    // The new game works as the first did: the file loads again and its clones are numbered afresh.
    ASSERT_TRUE(call_in_sandbox("scratch/busy", "fill"));
    EXPECT_NE(find_object("scratch/busy#1"), nullptr);
    leave_sandbox();
}

} // namespace
} // namespace corvane
