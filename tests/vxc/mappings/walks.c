#include <test.h>

mapping subject;

void double_values(int key, int first, int second, int factor) {
    first *= factor;
    second = key;
}

int is_above(int key, int limit) { return key > limit; }
int fail(int key) { return 1 / (key - key); }

void wreck(int key, mixed value, mapping seen) {
    int i;
    seen[key] = 1;
    if (subject) {
        for (i = 1; i <= 3; i++)
            m_delete(subject, i);
        for (i = 10; i < 40; i++)
            subject[i] = i;
    }
    subject = 0;
    value = ({ "stored in a deleted slot" });
}

void test_walk_passes_the_values_by_reference() {
    subject = ([ 1 : 10; 0, 2 : 20; 0 ]);
    walk_mapping(subject, "double_values", this_object(), 2);
    walk_mapping(subject, #'double_values, 3);
    expect(subject, ([ 1 : 60; 1, 2 : 120; 2 ]));
    subject = ([ 1 : "sorted", 2 : "sorted" ]);
}

void test_a_walk_outlives_whatever_its_function_does() {
    mapping seen;
    seen = ([]);
    subject[3] = "hashed";
    walk_mapping(subject, #'wreck, seen);
    expect(seen, ([ 1 : 1, 2 : 1, 3 : 1 ]));
}

void test_filter_and_map() {
    subject = ([ 1 : "a"; "b", 5 : "c"; "d" ]);
    expect(filter_mapping(subject, #'is_above, 2), ([ 5 : "c"; "d" ]));
    expect(sizeof(filter_mapping(subject, "missing")), 0);
    expect(map_mapping(subject, "is_above", this_object(), 2), ([ 1 : 0, 5 : 1 ]));
    expect(map_mapping(mkmapping(({ "x" })), #'+, "y"), ([ "x" : "xy" ]));
}

void test_errors_leave_nothing_behind() {
    string source;
    source = "int end() { destruct(this_object()); return 1; }";
    expect_error(catch(walk_mapping(subject, "end", load_source(source))), "Object used by walk_mapping destructed");
    expect_error(catch(map_mapping(subject, "end", load_source(source))), "Object used by map_mapping destructed");
    expect_error(catch(filter_mapping(([ 1 : ({ 2 }) ]), #'fail)), "zero");
    expect_error(catch(walk_mapping(subject, "end", 1)), "Bad argument 3 to walk_mapping()");
}

void test_a_mapping_too_wide_for_the_stack() {
    mapping wide;
    wide = allocate_mapping(0, 1100000);
    wide[1] = 1;
    expect_error(catch(walk_mapping(wide, #'is_above)), "stack overflow");
}
