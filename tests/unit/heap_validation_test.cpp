// A count that is one too low would let a value be freed while it is still held.
// The collection after such a fault must end the program, not mend the count.
// This needs a whole game in the process, and borrows the fuzzers' sandbox for it.
// An untouched game survives its collections, so the end comes from the count.
#include "compiler/program.h"
#include "harness/sandbox.h"
#include "values/array.h"
#include "values/check.h"
#include "values/closure_record.h"
#include "values/mapping.h"
#include "values/mapping_parts.h"
#include "values/object_record.h"
#include "values/value_stack.h"
#include "world/loader.h"

#include <gtest/gtest.h>

#include <utility>

namespace corvane {
namespace {

// Each value is held twice, so that one count too few frees nothing before the collection.
constexpr const char* holder_source = R"(
mixed *items, *items_too;
mapping entries, entries_too;
object other;
closure lambda_closure, lambda_closure_too;
string text;
mapping ordered;

void create() {
    items_too = items = ({ 1, 2 });
    entries_too = entries = ([ 1: 2 ]);
    other = this_object();
    lambda_closure_too = lambda_closure = lambda(({ 'x }), ({ #'+, 'x, 1 }));
    text = "held by the program too";
    ordered = ([ 1: 2, 3: 4 ]);
}
)";

enum variable { items, items_too, entries, entries_too, other, lambda_closure, lambda_closure_too, text, ordered };

struct lowered_count {
    const char* kind;
    void (*lower)(object& holder);
};

class HeapValidation : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        enter_sandbox();
        write_sandbox_file("scratch/holder.c", holder_source);
        ASSERT_TRUE(call_in_sandbox("scratch/holder", "create"));
        // Which merges the hash parts of the new mappings into sorted parts.
        collect_in_sandbox();
    }

    static object& holder()
    {
        object* const ob = find_object("scratch/holder");
        EXPECT_NE(ob, nullptr);
        return *ob;
    }
};

TEST_F(HeapValidation, AcceptsAGameThatHoldsEveryKindOfRecord)
{
    collect_in_sandbox();
    collect_in_sandbox();
    SUCCEED();
}

TEST_F(HeapValidation, EndsTheProgramAtTheNextCollectionAfterACountOneTooLow)
{
    if (!checked_build)
        GTEST_SKIP() << "only checked builds validate the heap";

    const lowered_count cases[] = {
        {"array", [](object& ob) { --ob.variables()[items].as_array().ref; }},
        {"mapping", [](object& ob) { --ob.variables()[entries].as_mapping().ref; }},
        {"object", [](object& ob) { --ob.variables()[other].as_object().ref; }},
        {"closure", [](object& ob) { --ob.variables()[lambda_closure].as<closure_record>().ref; }},
        {"shared string", [](object& ob) { --ob.variables()[text].as_shared().count(); }},
        {"program", [](object& ob) { --ob.program->ref; }},
    };
    for (const lowered_count& fault : cases) {
        SCOPED_TRACE(fault.kind);
        object& ob = holder();
        ASSERT_EQ(ob.variables()[text].subtype, STR_SHARED);
        EXPECT_DEATH(
            {
                fault.lower(ob);
                collect_in_sandbox();
            },
            // The sandbox takes any way out for a finding, before the driver has said why.
            "the driver is about to end");
    }
}

TEST_F(HeapValidation, EndsTheProgramAtTheNextCollectionAfterASortedPartLostItsOrder)
{
    if (!checked_build)
        GTEST_SKIP() << "only checked builds validate the heap";

    sorted_part& sorted = *holder().variables()[ordered].as_mapping().sorted_part;
    ASSERT_EQ(sorted.other_count, 2);
    EXPECT_DEATH(
        {
            std::swap(sorted.other_keys()[0], sorted.other_keys()[1]);
            collect_in_sandbox();
        },
        "the driver is about to end");
}

TEST_F(HeapValidation, EndsTheProgramWhereACheckFails)
{
    if (!checked_build)
        GTEST_SKIP() << "only checked builds check";

    object& ob = holder();
    EXPECT_DEATH(
        {
            ob.ref = 0;
            release_object(ob);
        },
        "the driver is about to end");
    EXPECT_DEATH(
        {
            // Left over from a job, as if an instruction had pushed more than it popped.
            push_integer(1);
            call_in_sandbox("scratch/holder", "create");
        },
        "the driver is about to end");
}

} // namespace
} // namespace corvane
