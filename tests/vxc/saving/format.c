#include <test.h>

mixed a, b;
static mixed unsaved;

#define FILE "/scratch/state"

string saved() {
    save_object(FILE);
    return read_bytes(FILE + ".o", 0, 50000);
}

void forget_and_restore() {
    a = b = "forgotten";
    expect(restore_object(FILE + ".c"), 1);
}

void expect_round_trip(mixed value, string text, mixed restored) {
    a = value;
    b = 0;
    expect(saved(), "#0:0\na " + text + "\nb 0\n");
    forget_and_restore();
    expect(a, restored);
}

void expect_kept(mixed value, string text) { expect_round_trip(value, text, value); }

void test_every_kind_of_value() {
    expect_kept(-2147483647 - 1, "-2147483648");
    expect_kept(1.5, "1.500000000000e+00=1:60000000");
    expect_kept(0.25, "2.500000000000e-01=ffff:40000000");
    expect_kept(-1.5, "-1.500000000000e+00=1:a0000000");
    expect_kept("", "\"\"");
    expect_kept(to_string(({ 7, 8, 9, 10, 11, 12, 13, '"', '\\' })), "\"\\a\\b\\t\\n\\v\\f\\r\\\"\\\\\"");
    expect_kept(to_string(({ 1, 200 })), to_string(({ '"', 1, 200, '"' })));
    expect_kept(({ 1, ({}), ({}), ({ "}),([" }) }), "({1,({}),({}),({\"}),([\",}),})");
    expect_kept(([ "k": 1; mkmapping(({ 2 })) ]), "([\"k\":1;([2,]),])");
    expect_kept(([ 1.5: 0.25 ]), "([1.500000000000e+00=1:60000000:2.500000000000e-01=ffff:40000000,])");
    expect(file_size(FILE + ".tmp"), -1);
}

void test_what_does_not_come_back_the_same() {
    expect_round_trip(({ this_object(), #'saved, 'symbol, '({ 1 }) }), "({0,0,0,0,})", ({ 0, 0, 0, 0 }));
    expect_round_trip(to_string(({ 30 })), to_string(({ '"', 30, '"' })), "\n");
    expect_round_trip(allocate_mapping(0, 3), "([])", ([]));
}

void test_entries_of_destructed_objects_are_left_out() {
    object ob;
    ob = clone_object("/room/start");
    a = ([ ob: ({ 1 }) ]);
    destruct(ob);
    expect_round_trip(a, "([])", ([]));
}

void test_sharing_survives() {
    b = ({ 1 });
    a = ([ b: b ]);
    expect(saved(), "#0:0\na ([<1>=({1,}):<1>,])\nb <1>\n");
    forget_and_restore();
    expect_true(a[b] == b);
}

void test_values_that_contain_themselves() {
    a = ({ 0 });
    b = ([ "array": a ]);
    a[0] = a;
    b["array"] = b;
    expect(saved(), "#0:0\na <1>=({<1>,})\nb <2>=([\"array\":<2>,])\n");
    a[0] = b["array"] = 0;
    forget_and_restore();
    expect_true(a[0] == a && b["array"] == b);
    a[0] = b["array"] = 0;
}

void test_many_back_references() {
    int i;
    a = allocate(600);
    for (i = 0; i < 600; i++)
        a[i] = ({ i });
    b = ({ a + ({}) });
    saved();
    forget_and_restore();
    expect_true(a[0] == b[0][0] && a[599] == b[0][599]);
    expect(a[599], ({ 599 }));
}

void test_inherited_variables_of_one_name_get_their_own_values() {
    object ob;
    write_source("/scratch/base", "private int x; set_base(v) { x = v; } base() { return x; }\n");
    ob = load_source("inherit \"/scratch/base\"; int x;\n" +
                     "run() { set_base(1); x = 2; save_object(\"/scratch/two\"); set_base(0); x = 0;\n" +
                     "        restore_object(\"/scratch/two\"); return ({ base(), x }); }\n");
    expect(ob->run(), ({ 1, 2 }));
}

void test_a_save_that_cannot_start_raises() {
    expect_error(catch(save_object("/no/dir")), "Could not open no/dir.tmp for a save.");
}
