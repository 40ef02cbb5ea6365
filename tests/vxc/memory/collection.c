// options: -E10000000
// The runner collects after each test, so the next one sees what that did.
#include <test.h>

mixed kept;

void test_a_cycle_of_arrays_is_freed() {
    mixed *cycle;
    cycle = ({ 0, "only " + "here", this_object() });
    cycle[0] = ({ cycle });
    expect_garbage();
}

void test_a_cycle_through_a_mapping_and_a_lambda_is_freed() {
    mapping cycle;
    cycle = ([]);
    cycle["self"] = lambda(0, cycle);
    expect_garbage();
}

void test_a_cycle_that_is_held_stays() {
    kept = ({ 0, ([]) });
    kept[0] = kept[1][kept] = kept;
}

void test_and_has_the_right_counts() {
    expect_true(kept[0] == kept && kept[1][kept] == kept);
    kept[0] = kept[1] = 0;
    kept = 0;
}

void test_holding_a_destructed_object_in_every_way() {
    object ob;
    mixed *closures;
    ob = load_source("int v; f() { return 1; }\n" +
                     "all() { return ({ #'f, #'v, #'sizeof, lambda(0, ({ #'f })), bind_lambda(unbound_lambda(0, \"inner\")) }); }\n");
    closures = ob->all();
    kept = ({ ob, closures, closures + ({}), ([ ob: ({ ob }), closures[0]: 1, closures[3]: 2, "live": ob ]) });
    destruct(ob);
}

void test_leaves_stand_ins() {
    int i;
    expect(kept[0], 0);
    expect(kept[3], ([ "live": 0 ]));
    expect(kept[1], kept[2]);
    for (i = 0; i < 4; i++)
        expect_error(catch(funcall(kept[1][i])), "ndefined");
    expect(funcall(bind_lambda(kept[1][4])), "inner");
    kept = 0;
}

void test_dead_keys_among_live_ones() {
    object first, second;
    first = load_source("int x;\n");
    second = load_source("int x;\n");
    kept = ({ ([ "text": 1; 2, 0: 3; 4, first: "a"; ({ 1 }), this_object(): 5; 6, second: 0; 0, 2147483647: 7; 8 ]), mkmapping(({ first })) });
    destruct(first);
    destruct(second);
}

void test_leave_those_in_order() {
    expect(kept, ({ ([ "text": 1; 2, 0: 3; 4, this_object(): 5; 6, 2147483647: 7; 8 ]), mkmapping(({})) }));
    kept = 0;
}

void test_a_deep_chain() {
    int i;
    for (i = 0; i < 200000; i++)
        if (i % 8)
            kept = ({ kept });
        else if (i % 16)
            kept = ([ 0: kept ]);
        else
            kept = lambda(0, quote(({ kept })));
}

void test_counts_that_overflow() {
    mixed *popular;
    int i;
    popular = ({ "popular " + sizeof(users()) });
    kept = allocate(24);
    for (i = 0; i < sizeof(kept); i++)
        kept[i] = map_array(allocate(3000), i % 2 ? lambda(0, quote(popular)) : lambda(0, ({ #'[, quote(popular), 0 })));
    kept += map_array(allocate(3000 - 24), lambda(0, quote(popular)));
}

void test_stay_safe_and_are_collected_in_the_end() {
    mixed *popular;
    popular = kept[1][0];
    kept = 0;
    expect(popular, ({ "popular 1" }));
    expect_garbage();
}
