/*
 * Drives the program id counter to its end and checks that the next request renumbers the programs
 * reachable from the object list and empties a stale apply cache entry.
 */
#include "compiler/program.h"
#include "interpreter/apply_cache.h"
#include "world/object_list.h"

#include <gtest/gtest.h>

#include <set>

namespace corvane {
namespace {

TEST(ProgramIds, WhenTheyRunOutAllProgramsAreNumberedAnew)
{
    // Static, so that 32-bit pointers reach them.
    static program base, heir;
    static inherit_entry inherit;
    static object blueprint, clone, swapped;
    inherit.prog = &base;
    heir.inherit_table = &inherit;
    heir.num_inherits = 1;
    // Both objects share heir, which must be numbered once, while base is reachable only through
    // heir's inherit table. swapped has no program, and the walk must pass over it to reach clone.
    blueprint.program = clone.program = &heir;
    objects.list = &blueprint;
    blueprint.next_all = &swapped;
    swapped.next_all = &clone;

    // Two ids are left before zero, so the third call is the one that renumbers: the programs get
    // 1 and 2, and the call returns 3.
    program_counts.last_program_id = -3;
    base.program_id = next_program_id();
    heir.program_id = next_program_id();
    // Once ids restart, an entry kept under id 1 would match whichever program is now number 1.
    apply_lookups.cache[0].program_id = 1;

    EXPECT_EQ(next_program_id(), 3);
    EXPECT_EQ((std::set{base.program_id, heir.program_id}), (std::set{1, 2}));
    EXPECT_EQ(apply_lookups.cache[0].program_id, 0);
}

} // namespace
} // namespace corvane
