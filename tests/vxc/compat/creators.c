/*
 * Checks what a clone takes from its blueprint: the creator, if there is one, but not changed
 * variables.
 */
#include <test.h>

object load_with(mixed answer) {
    set_hook("creator_file", lambda(0, answer));
    return load_source("");
}

void test_a_clone_has_the_creator_of_its_blueprint_or_else_of_its_maker() {
    object owned, common;
    owned = load_with("ann");
    common = load_with(1);
    expect(({ creator(owned), creator(common) }), ({ "ann", 0 }));
    /* The hook now names nobody, so "ann" can only come from the blueprint. */
    set_hook("creator_file", lambda(0, 0));
    expect(creator(clone_object(file_name(owned))), "ann");
    expect(creator(clone_object(file_name(common))), "root");
}

void test_a_clone_is_initialized_anew_before_its_first_reset() {
    string name;
    name = write_source(0, "int n = 5; mixed seen; reset(again) { seen = ({ again, n++ }); } get() { return seen; }");
    expect(name->get(), ({ 0, 5 }));
    /* The blueprint's n is 6 by now, yet the clone starts from 5. */
    expect(clone_object(name)->get(), ({ 0, 5 }));
}
