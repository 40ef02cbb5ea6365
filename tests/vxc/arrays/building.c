#include <test.h>

mixed anything(mixed value) { return value; }

void test_allocate() {
    expect(allocate(2), ({ 0, 0 }));
    expect(sizeof(allocate(3000)), 3000);
    expect_true(allocate(0) == ({}));
    expect_error(catch(allocate(3001)), "Illegal array size: 3001.");
    expect_error(catch(allocate(-1)), "Illegal array size: -1.");
    expect_error(catch(allocate(anything("3"))), "Bad argument 1 to allocate()");
}

void test_adding_leaves_the_operands_alone() {
    mixed *one;
    one = ({ "a" + anything(1), ({ 2 }) });
    expect(one + one, ({ "a1", ({ 2 }), "a1", ({ 2 }) }));
    expect(one, ({ "a1", ({ 2 }) }));
    one += one;
    expect(one, ({ "a1", ({ 2 }), "a1", ({ 2 }) }));
    expect_error(catch(one + allocate(2999)), "Illegal array size: 3003.");
    expect(sizeof(one), 4);
}

void test_an_array_survives_more_holders_than_its_count_can_tell() {
    mixed *shared, *holders, *row;
    int i;
    shared = ({ "still here" });
    row = map_array(allocate(3000), lambda(({ 'x }), quote(shared)));
    holders = allocate(12);
    for (i = 0; i < 12; i++)
        holders[i] = row + ({});
    holders = row = 0;
    expect(shared[0], "still here");
    expect_garbage();
}

void test_explode() {
    expect(explode("a,,b", ","), ({ "a", "", "b" }));
    expect(explode(",a,", ","), ({ "", "a", "" }));
    expect(explode("", ","), ({ "" }));
    expect(explode("xaaay", "aa"), ({ "x", "ay" }));
    expect(explode("abc", ""), ({ "a", "b", "c" }));
    expect(explode("", ""), ({}));
    expect_error(catch(explode(sprintf("%3000s", ""), " ")), "Illegal array size: 3001.");
    expect_error(catch(explode("a", anything(0))), "Bad argument 2 to explode()");
}

void test_implode_joins_the_strings_only() {
    expect(implode(({ 1, "a", 2, "b", ({}) }), "-"), "a-b");
    expect(implode(({ "", "", "" }), "<>"), "<><>");
    expect(implode(({ 1 }), "-"), "");
    expect(strlen(implode(({ "ab", "c" }), " ")), 4);
}

void test_transpose() {
    expect(transpose_array(({ ({ 1, 2, 3 }), ({ 4, 5 }) })), ({ ({ 1, 4 }), ({ 2, 5 }), ({ 3, 0 }) }));
    expect(transpose_array(({ ({ 1, 2 }), ({ 3 }), ({ 4, 5 }), 0, ({ 6 }) })),
           ({ ({ 1, 3, 4, 0, 0 }), ({ 2, 0, 0, 0, 0 }) }));
    expect(transpose_array(({})), ({}));
    expect(transpose_array(({ ({}), ({ 1 }) })), ({}));
    expect_error(catch(transpose_array(({ 1 }))), "Bad argument 1 to transpose_array()");
}

void test_inventories() {
    string source;
    object *ob;
    int i;
    source = write_source(0, "void enter(object place) { move_object(this_object(), place); }");
    ob = allocate(6);
    for (i = 0; i < 6; i++)
        ob[i] = clone_object(source);
    ob[2]->enter(ob[0]);
    ob[1]->enter(ob[0]);
    ob[3]->enter(ob[1]);
    ob[4]->enter(ob[3]);
    ob[5]->enter(ob[2]);
    expect(all_inventory(ob[0]), ob[1..2]);
    expect(deep_inventory(ob[0]), ob[1..5]);
    expect(deep_inventory(ob[5]), ({}));
}

int charged_items() {
    mixed *accounts;
    int i, sum;
    accounts = wizlist_info();
    for (i = 0; i < sizeof(accounts); i++)
        sum += accounts[i][5];
    return sum;
}

void test_a_cycle_is_charged_to_its_owner() {
    mixed *cycle;
    cycle = allocate(3000);
    cycle[0] = cycle;
    expect_true(charged_items() >= 3000);
    expect_garbage();
}

void test_but_no_longer_once_it_is_collected() { expect_true(charged_items() < 3000); }
