#include <test.h>

int number = (1 << 4) - 2 * 3, *numbers = ({ 1, -2, ({}), }), plain;
float real = -1.5;
string text = "a" "b" + "c";
mapping empty = ([]);
mixed quoted = ''({ 'x });

int twice(int n) { return 2 * n; }

closure *closures = ({ #'twice, #'number, #'+, #'strlen, #'same_value });

void test_each_kind_of_value() {
    expect(({ number, numbers, plain, real, text, empty }), ({ 10, ({ 1, -2, ({}) }), 0, -1.5, "abc", ([]) }));
    expect(sprintf("%O", quoted), sprintf("%O", ''({ 'x })));
    expect(({ funcall(closures[0], 4), funcall(closures[1]), funcall(closures[2], 1, 2), funcall(closures[3], "ab"),
              funcall(closures[4], 1, 1) }), ({ 8, 10, 3, 2, 1 }));
}

#ifdef COMPAT_FLAG

void test_initializers_run_in_order_and_again_on_request() {
    object ob;
    write_source("/scratch/base", "string log = \"base\";");
    ob = load_source("inherit \"/scratch/base\"; string a = log += \" a\"; string note(string x) { return log += x; }"
                     "string b = note(\" b\");");
    expect(ob->note(""), "base a b");
    expect(ob->note("!") && ob->__INIT(), 1);
    expect(ob->note(""), "base a b");
    expect(function_exists("__INIT", load_source("int x;")), 0);
    write_source("/scratch/other", "string other = \"other\";");
    ob = load_source("inherit \"/scratch/base\"; inherit \"/scratch/other\"; get() { return log + \" \" + other; }");
    expect(ob->get(), "base other");
}

#else

mixed *alist = order_alist(({ 3, 1, 2 }), ({ "c", "a", "b" }));
mixed *same_alist = order_alist(({ ({ 3, 1, 2 }), ({ "c", "a", "b" }) }));

void test_alists() {
    expect(alist, ({ ({ 1, 2, 3 }), ({ "a", "b", "c" }) }));
    expect(same_alist, alist);
}

void test_an_heir_starts_with_what_the_inherited_object_holds_now() {
    object base, heir;
    base = load(write_source("/scratch/base", "int n = 1, unset; string s = \"a\"; mixed *a = ({ 1 });"
                                              "change() { n = unset = 2; s += n; } get() { return ({ n, unset, s, a }); }"));
    base->change();
    heir = load_source("inherit \"/scratch/base\";");
    expect(heir->get(), ({ 2, 0, "a2", ({ 1 }) }));
    expect_true(heir->get()[3] == base->get()[3]);
}

void test_a_later_virtual_inherit_does_not_mislead_a_closure() {
    expect(load_source("int v = 5; closure c = #'v; virtual inherit \"/scratch/base\"; f() { return funcall(c); }")->f(), 5);
}

#endif
