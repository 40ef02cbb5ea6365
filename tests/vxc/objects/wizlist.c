/*
 * Checks the records kept per wizard: ticks, array elements, extra info and the last error. Tests
 * load objects under a chosen wizard name and read the record back through wizlist_info() or a
 * dedicated call. Refusals by the master are played by a hook that answers 0.
 */
#include <test.h>

object load_as(string wizard, string source) {
    object ob;
    set_hook("creator_file", lambda(0, wizard));
    ob = load_source(source);
    set_hook("creator_file", 0);
    return ob;
}

/* Gives 0 when no entry carries the name; i relies on locals starting at 0. */
mixed *entry_of(string wizard) {
    mixed *entries;
    int i;
    for (entries = wizlist_info(); i < sizeof(entries); i++)
        if (entries[i][0] == wizard)
            return entries[i];
}

void test_a_wizard_is_charged_for_ticks_and_arrays() {
    load_as("ann", "mixed a, b = ({ 1, 2 }); f() { int i; for (; i < 1000; i++); a = allocate(40); }")->f();
    expect(wizlist_info()[0][0], "ann");
    expect_true(entry_of("ann")[2] > 3000);
    /* The 2 elements of b plus the 40 of a. */
    expect(entry_of("ann")[5], 42);
}

void test_extra_info() {
    object ob;
    set_extra_wizinfo_size(2);
    ob = load_as("bob", "");
    get_extra_wizinfo(ob)[0] = "kept";
    /* wizlist_info() hands out copies, so this write leaves the stored array alone, unlike the one
       above. */
    entry_of("bob")[6][1] = "in a copy";
    expect(get_extra_wizinfo("bob"), ({ "kept", 0 }));
    set_extra_wizinfo("bob", ([ 1: "one" ]));
    expect(entry_of("bob")[6], ([ 1: "one" ]));
    set_extra_wizinfo(0, ({ "nobody's" }));
    expect(get_extra_wizinfo(0), ({ "nobody's" }));
    expect_error(catch(get_extra_wizinfo("unheard of")), "Bad argument 1 to get_extra_wizinfo()");
    expect_error(catch(set_extra_wizinfo(1, 1)), "Bad argument 1 to set_extra_wizinfo()");
}

void test_an_impossible_size_does_not_keep_new_wizards_out() {
    set_extra_wizinfo_size(1000000);
    expect(sizeof(get_extra_wizinfo(load_as("cy", ""))), 3000);
    set_extra_wizinfo_size(-1);
}

void test_what_the_master_refuses() {
    set_hook("privilege_violation", lambda(0, 0));
    expect(wizlist_info(), ({}));
    expect_error(catch(get_extra_wizinfo(0)), "Bad argument 1");
    set_extra_wizinfo_size(5);
    set_hook("privilege_violation", 0);
    /* The refused 5 has no effect: a wizard loaded afterwards gets 0, not an array of five. */
    expect(get_extra_wizinfo(load_as("di", "")), 0);
}

void test_the_last_error_is_kept() {
    set_hook("get_wiz_name", lambda(0, "eve"));
    expect(get_error_file("eve", 0), 0);
    catch(load(write_source("/scratch/broken", "\n\nf() { return first; }\ng() { return second; }\n")));
    expect(get_error_file("eve", 0)[0..1], ({ "/scratch/broken.c", 3 }));
    expect_text(get_error_file("eve", 0)[2], "first");
    expect(get_error_file("eve", 1)[3], 0);
    /* Passing 1 marks the error after the answer is built: the first such call ended in 0, this
       one ends in 1. Subtracting the message leaves line and mark. */
    expect(get_error_file("eve", 1)[1..3] - ({ get_error_file("eve", 0)[2] }), ({ 3, 1 }));
}
