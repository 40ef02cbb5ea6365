#include <test.h>

string label;
closure *orphans;

int twice(int n) { return 2 * n; }
static string hidden() { return "hidden"; }
mixed *three(mixed a, mixed b, mixed c) { return ({ a, b, c }); }

void test_each_kind_is_called() {
    mixed *cases;
    int i;
    label = "mine";
    cases = ({
        #'twice, ({ 4, "surplus" }), 8,
        #'hidden, ({}), "hidden",
        #'label, ({}), "mine",
        #'+, ({ 1, 2 }), 3,
        #'[..], ({ "abcd", 1, 2 }), "bc",
        #'file_name, ({}), file_name(),
        #'extract, ({ "abc", 1 }), "bc",
        #'m_sizeof, ({ ([ 1: 2 ]) }), 1,
        #'slice_array, ({ ({ 1, 2 }), 1, 1 }), ({ 2 }),
        #'sprintf, ({ "%d%d", 1, 2 }), "12",
        #'disable_commands, ({}), 0,
        #'same_value, ({ ({ 1 }), ({ 1 }) }), 1,
        #'funcall, ({ #'twice, 1 }), 2,
    });
    for (i = 0; i < sizeof(cases); i += 3)
        expect(apply(cases[i], cases[i + 1]), cases[i + 2]);
    expect(funcall(5), 5);
}

void test_calls_that_fail() {
    mixed *cases;
    int i;
    cases = ({
        #'label, ({ 1 }), "Argument to variable",
        #'+, ({ 1 }), "Too few arguments to +",
        #'sizeof, ({ 1, 2 }), "Too many arguments to sizeof",
        #'+=, ({ 1, 2 }), "Uncallable closure",
        unbound_lambda(0, 1), ({}), "Uncallable closure",
        #'funcall, ({ 1, 2 }), "Bad argument 1 to funcall()",
        #'sprintf, allocate(256), "Bad argument 2 to apply()",
        #'three, allocate(999), "Bad argument 2 to apply()",
        1, ({}), "Bad argument 1 to apply()",
    });
    for (i = 0; i < sizeof(cases); i += 3)
        expect_error(catch(apply(cases[i], cases[i + 1])), cases[i + 2]);
}

void test_apply_spreads_only_the_last_argument() {
    closure f;
    f = #'three;
    expect(apply(f, ({ 1 }), ({ 2, 3 })), ({ ({ 1 }), 2, 3 }));
    expect(apply(f, 1, 2), ({ 1, 2, 0 }));
    expect(apply(f, ({ 1 }) + allocate(997)), ({ 1, 0, 0 }));
}

void test_literals_in_an_inherited_program_name_the_heirs_parts() {
    string first, second;
    object heir;
    closure *made;
    first = write_source(0, "int pad; unrelated() {}");
    second = write_source(0, "int v; f() { return 1; } make() { v = 5; return ({ #'f, #'v }); }");
    heir = load_source("inherit \"" + first + "\"; inherit \"" + second + "\"; f() { return 2; }");
    made = heir->make();
    expect(funcall(made[0]), 2);
    expect(funcall(made[1]), 5);
}

void test_initial_values_are_bound_to_the_new_object() {
    object ob;
    closure *made;
    ob = load_source("int v = 3; f() { return 4; } mixed *c = ({ #'f, #'v, #'this_object }); get() { return c; }");
    made = ob->get();
    expect(({ funcall(made[0]), funcall(made[1]), funcall(made[2]) }), ({ 4, 3, ob }));
}

void test_closures_of_a_destructed_object() {
    object ob;
    int i;
    ob = load_source("int v; f() { return ({ #'f, #'v, #'time, #'same_value, lambda(0, 1)," +
                     "bind_lambda(unbound_lambda(0, 1)) }); }");
    orphans = ob->f();
    destruct(ob);
    for (i = 0; i < sizeof(orphans); i++)
        expect_error(catch(funcall(orphans[i])), "Object the closure was bound to has been destructed");
}

void test_they_say_the_same_after_a_collection() {
    expect_error(catch(funcall(orphans[0], 1)), "Object the closure was bound to has been destructed");
}

void test_closures_bring_a_swapped_program_back() {
    object ob;
    closure *made;
    int i;
    ob = load_source("int v = 1; g() { return 1; } f() { return ({ #'g, #'v, lambda(0, ({ #'g })) }); }");
    made = ob->f();
    for (i = 0; i < sizeof(made); i++) {
        swap(ob);
        expect(funcall(made[i]), 1);
    }
}

void test_symbol_function() {
    object other;
    closure plus, assign, if_form;
    plus = #'+;
    assign = #'+=;
    if_form = #'?;
    other = load_source("static s() {} private p() {} f() { return 3; }");
    expect(funcall(symbol_function("f", file_name(other))), 3);
    expect(funcall(symbol_function(quote("hidden"), this_object())), "hidden");
    expect(({ symbol_function("s", other), symbol_function("p", other), symbol_function("no", other) }), ({ 0, 0, 0 }));
    expect(({ symbol_function("+"), symbol_function("+="), symbol_function("if") }), ({ plus, assign, if_form }));
    expect(funcall(symbol_function("efun::strlen"), "abc"), 3);
    expect(funcall(symbol_function("same_value"), 1, 1), 1);
    expect(map_array(({ "efun::same_value", "++ ", "else", "unheard_of", "" }), "named", this_object()), allocate(5));
}

closure named(string name) { return symbol_function(name); }

void test_bind_lambda() {
    object other;
    closure unbound, mine, theirs, own;
    other = load_source("");
    unbound = unbound_lambda(({ 'inner }), ({ #'({, ({ #'funcall, 'inner }), ({ #'this_object }) }));
    mine = bind_lambda(unbound);
    theirs = bind_lambda(mine, other);
    expect(funcall(mine, theirs), ({ ({ 0, other }), this_object() }));
    own = #'this_object;
    expect(funcall(bind_lambda(own, other)), other);

    own = #'twice;
    expect(bind_lambda(own), own);
    expect_error(catch(bind_lambda(own, other)), "Bad argument 1 to bind_lambda()");
    expect_error(catch(bind_lambda(unbound, 2)), "Bad argument 2 to bind_lambda()");

    set_hook("privilege_violation", lambda(0, 0));
    expect(bind_lambda(unbound, other), unbound);
    set_hook("privilege_violation", lambda(0, -1));
    expect_error(catch(bind_lambda(unbound, other)), "privilege violation : bind_lambda");
}

void test_a_lambda_calls_the_parts_of_another_object_through_their_closures() {
    closure *made;
    mixed expression;
    made = load_source("int v = 6; f(n) { return v * n; } get() { return ({ #'f, #'v }); }")->get();
    expression = ({ made[0], ({ made[1] }) });
    expect(funcall(lambda(0, expression)), 36);
    expression = ({ #'=, ({ made[1] }), 1 });
    expect_error(catch(lambda(0, expression)), "Illegal lvalue");
}

// The checks are simul_efuns themselves, so they wait until the real ones are back.
void test_a_vanished_simul_efun_is_sought_in_the_fallback_files() {
    mixed found, missing;
    closure in_fallback, nowhere;
    in_fallback = #'compile_errors;
    nowhere = #'load_source;
    load(write_source("/scratch/simuls", "unrelated() {}"));
    write_source("/scratch/fallback", "compile_errors(text) { return ({ text, previous_object() }); }");
    set_hook("get_simul_efun", lambda(0, quote(({ "/scratch/simuls", "/scratch/fallback" }))));
    destruct(find_object("/secure/simul_efun"));
    found = funcall(in_fallback, "x");
    missing = catch(funcall(nowhere, ""));
    __MASTER_OBJECT__->clear_hooks();
    destruct(find_object("/scratch/simuls"));
    expect(found, ({ "x", this_object() }));
    expect_error(missing, "Calling a vanished simul_efun");
}
