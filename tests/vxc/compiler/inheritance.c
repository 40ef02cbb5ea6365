#include <test.h>

void source(string name, string text) { write_source("/scratch/" + name, implode(explode(text, "<"), "\"/scratch/")); }
object make(string name, string text) { source(name, text); return load("/scratch/" + name); }

void test_overriding_and_explicit_calls() {
    object ob;
    source("first", "int v = 1; who() { return \"first\"; } ask() { return who(); } both() { return v; }");
    source("second", "int w = 2; who() { return \"second\"; } ask2() { return who(); } both() { return w; }"
                     "call_both() { return both(); }");
    ob = make("child", "inherit <first\"; inherit <second\"; int own = 3;"
                       "who() { return ::who() + second::who() + \"scratch/first\"::who(); }"
                       "all() { return ({ v, w, own, second::both() }); }");
    expect(({ ob->ask(), ob->ask2() }), ({ "firstsecondfirst", "firstsecondfirst" }));
    expect(({ ob->both(), ob->call_both(), ob->all() }), ({ 1, 1, ({ 1, 2, 3, 2 }) }));

    ob = make("grandchild", "int pad; inherit <child\"; both() { return 9; }");
    expect(({ ob->call_both(), ob->all() }), ({ 9, ({ 1, 2, 3, 2 }) }));
}

void test_which_of_two_functions_wins() {
    object ob;
    source("wants", "int given(); int never(); private hidden() { return 1; } plain() { return 1; }"
                    "private nomask own() { return 1; } ask() { return ({ given(), hidden(), plain(), own() }); }");
    source("gives", "given() { return 2; } hidden() { return 2; } nomask plain() { return 2; } own() { return 2; }");
    ob = make("joins", "int given(); inherit <wants\"; inherit <gives\"; int late() { return never(); }");
    expect(ob->ask(), ({ 2, 2, 2, 1 }));
    expect(ob->own(), 2);
    expect_text(read_file("/debug.log"), "Misplaced prototype for given in scratch/joins.c\n");
    expect_error(catch(ob->late()), "Undefined function: never");
}

void test_modifiers() {
    object ob;
    source("open", "int v = 5; public int u = 6; f() { return 1; } public g() { return 2; }");
    ob = make("closed", "private functions private variables inherit <open\"; h() { return f() + v; }");
    expect(({ ob->f(), ob->g(), ob->h() }), ({ 0, 2, 6 }));
    expect(compile_errors("inherit \"/scratch/closed\"; k() { return u + g(); }"), "");
    expect_text(compile_errors("inherit \"/scratch/closed\"; k() { return v; }"), "Variable v not declared");
    expect(load_source("static inherit \"/scratch/open\";")->f(), 0);
}

string accessors(string level) {
    return implode(explode("set_@(x) { shared = x; } get_@() { return shared; } closure_@() { return #'shared; }"
                           "int @ = " + strlen(level) + "; own_@() { return @; }", "@"), level);
}

void check_one_place(object ob, string *levels) {
    int i, j;
    expect(ob->get_a(), 7);
    for (i = 0; i < sizeof(levels); i++) {
        call_other(ob, "set_" + levels[i], 100 + i);
        expect(call_other(ob, "own_" + levels[i]), strlen(levels[i]));
        for (j = 0; j < sizeof(levels); j++) {
            expect(call_other(ob, "get_" + levels[j]), 100 + i);
            expect(funcall(call_other(ob, "closure_" + levels[j])), 100 + i);
        }
    }
}

void test_diamond() {
    object ob;
    source("a", "private int count; int shared = 7;" + accessors("a") +
                "private nomask bump() { return ++count; } nomask next() { return bump(); }"
                "name() { return \"a\" + shared; } ask() { return name(); }");
    source("bb", "virtual inherit <a\";" + accessors("bb") + "name() { return \"b\" + ::name(); }");
    source("zzzzz", "int z1, z2; get_z() { return z2; }");
    source("ccc", "inherit <zzzzz\"; virtual inherit <a\";" + accessors("ccc") +
                  "via_c() { return ({ next(), ::next(), ask(), ::name() }); }");
    ob = make("dddd", "inherit <bb\"; inherit <ccc\";" + accessors("dddd") +
                      "names() { return ({ ::name(), ccc::name(), a::name(), ccc::next() }); }");
    check_one_place(ob, ({ "a", "bb", "ccc", "dddd" }));
    ob->set_a(1);
    expect(ob->via_c(), ({ 1, 2, "ba1", "a1" }));
    expect(ob->names(), ({ "ba1", "a1", "a1", 3 }));
    expect(ob->get_z(), 0);
    expect(sizeof(inherit_list(ob)), 6);
}

void test_virtual_programs_that_inherit_virtually() {
    source("eeeee", "virtual inherit <zzzzz\"; virtual inherit <bb\"; virtual inherit <ccc\";" + accessors("eeeee"));
    check_one_place(make("ffffff", "int pad; virtual inherit <ccc\"; inherit <eeeee\"; virtual inherit <a\";" +
                                   accessors("ffffff")),
                    ({ "a", "bb", "ccc", "eeeee", "ffffff" }));
}

void test_a_plain_inherit_has_variables_of_its_own() {
    object ob;
    source("counter", "int n; add() { return ++n; }");
    source("left", "inherit <counter\"; left() { return ::add(); }");
    source("right", "virtual inherit <counter\"; right() { return ::add(); }");
    ob = make("sides", "inherit <left\"; inherit <right\";");
    expect(({ ob->left(), ob->left(), ob->right() }), ({ 1, 2, 1 }));
}

void test_an_inherited_heart_beat_beats_under_any_modifiers() {
    source("heart", "int beats; private nomask heart_beat() { beats++; set_heart_beat(0); }"
                    "start() { set_heart_beat(1); } has_beaten() { return beats; }");
    make("body", "inherit <open\"; inherit <heart\";")->start();
    await(symbol_function("has_beaten", find_object("/scratch/body")));
}

void remove_the_base(string file, string text) {
    if (find_object("/scratch/doomed")) {
        swap(find_object("/scratch/doomed"));
        destruct(find_object("/scratch/doomed"));
    }
}

void test_the_master_may_destruct_what_is_being_inherited() {
    make("doomed", "int v; string *w = ({ \"w\" }); f() {}");
    set_hook("log_error", #'remove_the_base);
    expect_text(compile_errors("nomask int v; inherit \"/scratch/doomed\"; g() { ::f(); }"), "'nomask' variable \"v\"");
    expect(find_object("/scratch/doomed"), 0);
}
