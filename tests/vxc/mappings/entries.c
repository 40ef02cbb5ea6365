// The garbage collection between two tests compacts every mapping, so what one test leaves in a variable the next
// finds in the sorted part.
#include <test.h>

mapping kept, other;
object doomed;

mixed anything(mixed value) { return value; }
float just_above_one() { return 1.0 + 1.0 / 1073741824.0; }

void test_new_keys_are_listed_in_chain_order() {
    kept = ([]);
    kept[3] = "c";
    kept[1] = "a";
    expect(m_indices(kept), ({ 1, 3 }));
    kept[2] = "b";
    expect(m_indices(kept), ({ 2, 3, 1 }));
}

void test_compacted_keys_are_listed_in_order() {
    expect(m_indices(kept), ({ 1, 2, 3 }));
    expect(m_values(kept), ({ "a", "b", "c" }));
    kept = ([ 1 : "number", 1.0 : "float", just_above_one() : "next float", "1" : "string" ]);
    other = ([ "both" : "right" ]);
}

void test_keys_that_are_nearly_alike_stay_apart() {
    expect(({ kept[1], kept[1.0], kept[just_above_one()], kept["" + anything(1)] }),
           ({ "number", "float", "next float", "string" }));
}

void test_the_right_operand_wins_from_either_part() {
    expect(([ "both" : "left" ]) + other, ([ "both" : "right" ]));
    expect(other + ([ "both" : "new" ]), ([ "both" : "new" ]));
    expect(kept + other + kept, other + kept);
}

void test_delete_and_enter_again() {
    expect_true(m_delete(kept, 1.0) == kept);
    m_delete(kept, "1");
    m_delete(kept, "absent " + anything(1));
    expect(({ sizeof(kept), member(kept, 1.0), member(kept, "1"), member(kept, just_above_one()) }), ({ 2, 0, 0, 1 }));
    kept["1"] = "again";
    expect(copy_mapping(kept), ([ 1 : "number", just_above_one() : "next float", "1" : "again" ]));
}

// A string made at run time is a key by its text, in a variable or an item, and the variable stays its own.
void test_a_key_made_at_run_time_stays_apart_from_what_made_it() {
    mapping counts;
    string key, *keys;
    counts = ([ "abc" : 1 ]);
    key = "ab" + anything("c");
    keys = ({ key + "", "new" + anything(1) });
    expect(({ counts[key], member(counts, key) }), ({ 1, 1 }));
    counts[key] += 2;
    counts[keys[0]] += 3;
    counts[keys[1]] += 4;
    key[0] = 'x';
    keys[0][1] = 'y';
    expect(({ key, keys[0], counts[keys[1]] }), ({ "xbc", "ayc", 4 }));
    expect(counts, ([ "abc" : 6, "new1" : 4 ]));
    // The string is lent to == on the left while it is looked up on the right.
    key = "ab" + anything("c");
    counts = ([ "abc" : "abc" ]);
    expect(({ key == counts[key], key }), ({ 1, "abc" }));
}

void test_widths() {
    mapping wide, empty;
    wide = ([ "k" : 1; 2 ]);
    expect(([ 1 : 2 ]) + wide, ([ 1 : 2 ]));
    expect(([]) + wide, wide);
    expect(wide + ([]), wide);
    empty = m_delete(([ 1 : 2 ]), 1);
    empty += wide;
    expect(empty, wide);
    expect(([ 1 : 2, 3 : 4 ]) - mkmapping(({ 1, 5 })), ([ 3 : 4 ]));
    expect(get_type_info(allocate_mapping(5), 1), 1);
    expect(get_type_info(allocate_mapping(-5, 3), 1), 3);
    expect_error(catch(allocate_mapping(1, -1)), "Bad argument 2 to allocate_mapping()");
    expect_error(catch(m_values(allocate_mapping(0, 0))), "Bad argument 1 to m_values()");
}

mixed *shape(mapping m) { return ({ sizeof(m), get_type_info(m, 1) }); }

// For +, a mapping with a hash part is not empty, even when it holds nothing; for +=, only entries count.
void test_widths_of_operands_that_hold_nothing() {
    mapping holds_nothing, left;
    holds_nothing = allocate_mapping(4, 3);
    expect(shape(holds_nothing + ([ 1 : 2 ])), ({ 0, 3 }));
    expect(shape(([ 1 : 2 ]) + holds_nothing), ({ 1, 1 }));
    expect(shape(holds_nothing), ({ 0, 3 }));
    expect(shape(allocate_mapping(0, 3) + ([ 1 : 2 ])), ({ 1, 1 }));
    holds_nothing = allocate_mapping(0, 3);
    expect(shape(([ 1 : 2 ]) + holds_nothing), ({ 1, 1 }));
    expect(shape(holds_nothing), ({ 0, 1 }));
    left = allocate_mapping(4, 3);
    left += ([ 1 : 2 ]);
    expect(({ shape(left), left[1] }), ({ ({ 1, 1 }), 2 }));
    left = ([ 1 : 2 ]);
    left += allocate_mapping(4, 3);
    expect(shape(left), ({ 1, 1 }));
    left = allocate_mapping(0, 3);
    left += allocate_mapping(4, 2);
    expect(shape(left), ({ 0, 2 }));
}

void test_mkmapping() {
    expect(mkmapping(({ "a", "b" }), ({ 1, 2, 3 }), ({ 4, 5 })), ([ "a" : 1; 4, "b" : 2; 5 ]));
    expect(mkmapping(({ "k", "k" }), ({ 1, 2 })), ([ "k" : 1 ]));
    expect(get_type_info(mkmapping(({ 7 })), 1), 0);
    expect_error(catch(mkmapping(({}), ({}), anything(0))), "Bad argument 3 to mkmapping()");
}

void test_mapping_contains() {
    mixed first, second;
    expect(mapping_contains(&first, &second, ([ "k" : 1; "two" ]), "k"), 1);
    expect(mapping_contains(&first, &second, ([ "k" : 3; 4 ]), "other"), 0);
    expect(({ first, second }), ({ 1, "two" }));
    expect_error(catch(mapping_contains(&first, ([ "k" : 1; 2 ]), "k")), "Bad argument 2 to mapping_contains()");
    expect_error(catch(mapping_contains(first, ([ "k" : 1 ]), "k")), "Bad argument 1 to mapping_contains()");
}

void test_a_reference_as_a_key_means_its_value() {
    string key;
    key = "k" + anything(1);
    expect(funcall(#'member, ([ "k1" : 0 ]), &key), 1);
    expect(funcall(#'m_delete, ([ "k1" : 0, 2 : 0 ]), &key), ([ 2 : 0 ]));
}

void test_destructed_keys_go_and_destructed_values_become_zero() {
    doomed = load_source("void f() {}");
    kept = ([ doomed : 1, "value" : doomed ]);
    destruct(doomed);
    expect(m_indices(kept), ({ "value" }));
    expect(m_values(kept), ({ 0 }));

    doomed = load_source("void f() {}");
    kept = ([ doomed : ({ "x" }), symbol_function("f", doomed) : ([ 1 : doomed ]), 5 : 6 ]);
    destruct(doomed);
}

void test_the_collector_has_removed_the_dead_keys() {
    expect(sizeof(kept), 1);
    expect(kept[5], 6);
}
