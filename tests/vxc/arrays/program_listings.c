/*
 * Checks which programs inherit_list() and which functions functionlist() report, and in what
 * order, on small programs made on the spot.
 */
#include <test.h>

void test_inherit_list_goes_breadth_first() {
    write_source("/scratch/root", "");
    write_source("/scratch/left", "inherit \"/scratch/root\";");
    write_source("/scratch/right", "");
    write_source("/scratch/leaf", "inherit \"/scratch/left\"; inherit \"/scratch/right\";");
    /* A depth-first walk would put root, which only left inherits, ahead of right. */
    expect(inherit_list(load("/scratch/leaf")),
           ({ "scratch/leaf.c", "scratch/left.c", "scratch/right.c", "scratch/root.c" }));
    expect(inherit_list(load("/scratch/root")), ({ "scratch/root.c" }));
}

void test_functionlist() {
    object ob;
    mapping flags;
    write_source("/scratch/base", "int first(int a, int b) { return 1; }");
    ob = load_source("inherit \"/scratch/base\"; static string second() { return 0; }"
                     + "private void third(int a) {} void bodiless();");
    expect(functionlist(ob), ({ "first", "second", "third", "bodiless" }));
    /* The three selected values of a function follow one another in a flat array; 2 is its
       argument count. */
    expect(functionlist("/scratch/base", 1 | 4 | 8), ({ "first", 1, 2 }));
    /* second carries 0x40000000, so that bit filters it out. */
    expect(functionlist(ob, 1 | 0x40000000 | 0x10000000), ({ "first", "bodiless" }));

    flags = mkmapping(functionlist(ob, 1), functionlist(ob, 2));
    expect(flags["first"], 0x80000000 | 0x80000);
    expect(flags["second"], 0x40000000);
    expect(flags["bodiless"] & 0x200, 0x200);
    expect_error(catch(functionlist("/not/loaded")), "Bad argument 1 to functionlist()");
}
