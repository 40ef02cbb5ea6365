// options: -d -E10000000
#include <test.h>
#include <sources.h>

int heard;
int hear(int n) { heard = heard * 10 + n; return n; }

void test_loops() {
    int i, j;
    string s;
    s = "";
    for (i = 0, j = 9; i < 9; i++, j--) {
        if (i == 1) continue;
        if (i > j) break;
        s += i;
    }
    do { if (--i & 1) continue; s += "d"; } while (i);
    while (!(i == 3)) for (i++;;) { s += "w"; break; }
    while (0) s = "never";
    expect(s, "0234dddwww");
}

void test_else_belongs_to_the_nearest_if() {
    heard = 0;
    if (1) if (0) hear(1); else hear(2);
    if (0) if (1) hear(3); else hear(4);
    expect(heard, 2);
}

void test_precedence() {
    int a, b;
    expect(({ 1 + 2 * 3, 1 << 1 + 1, 1 | 2 ^ 3 & 6, 1 < 2 == 1, 8 - 2 - 1, -2 * -3, !0 + 1, 0 || 1 && 0, 0 ? 1 : 0 ? 2 : 3 }),
           ({ 7, 4, 1, 1, 5, 6, 2, 0, 3 }));
    a = b = 4;
    a, b = 5;
    expect(({ a, b, -a++, a }), ({ 4, 5, -4, 5 }));
}

void test_an_assignment_evaluates_its_value_first() {
    mixed *a;
    a = ({ 0, ({ 0, 0, 0 }) });
    heard = 0;
    a[hear(1)][hear(2)] = hear(3);
    expect(heard, 321);
    expect(a[1][2], 3);
}

void test_no_shortcut_reaches_across_a_branch() {
    int yes, no, n;
    yes = 1;
    if (yes ? 1 : !yes) n += 1;
    if (no && !yes) n += 100;
    yes ? n++ : n++;
    yes || (n = 100);
    no ? 1 : 0;
    expect(({ n, -(yes ? 2 : 3) }), ({ 2, -2 }));
}

string number_name(int n) {
    switch (n) {
    case -2147483648 / -1: return "least";
    case -5..-3: return "low";
    default: return "other";
    case 0: return "zero";
    case 1: case 2: case 3: n *= 10;
    case 1 << 4: { case 'a': return "" + n; }
    case 9..7: return "never";
    case 2147483647: break;
    }
    return "most";
}

int string_number(mixed s) {
    switch (s) {
    case "a": return 1;
    case "b" + "c": return 2;
    case 0: return 3;
    }
}

void test_switch() {
    expect(map_array(({ -2147483648, -6, -5, -3, 0, 1, 3, 4, 8, 16, 97, 2147483647 }), #'number_name),
           ({ "least", "other", "low", "low", "zero", "10", "30", "other", "other", "16", "97", "most" }));
    expect(map_array(({ "a", "bc", 0, "b" }), #'string_number), ({ 1, 2, 3, 0 }));
}

void test_leaving_nested_switches_and_loops() {
    int i;
    string s;
    s = "";
    for (i = 0; i < 4; i++) {
        switch (i) {
        case 0: continue;
        case 1: switch (i) { case 1: switch (i) { case 1: continue; } }
        case 2: while (1) break; s += "b"; switch (i) { case 2: break; } s += "c"; break;
        }
        s += i;
    }
    expect(s, "bc23");
}

// Every construct, with each of its parts just under and just over what a short branch can span.
void test_branches_of_every_length() {
    int size;
    string fill;
    for (size = 236; size < 262; size++) {
        fill = repeated("n++,", size / 3) + ({ "0", "-0", "!!0" })[size % 3];
        expect(load_source(implode(explode(
            "f() { int n, i, r;\n"
            "for (i = 0; i < 4; i++) {\n"
            "  if (i == 0) { r += 1; continue; @; }\n else if (i == 3) { @; break; } else { @; r += 10; }\n"
            "  r += i & 1 ? (@, 100) :\n (@, 1000);\n"
            "  r += i & 1 && (@, 10000);\n r += i & 1 || (@, 0);\n"
            "  r += !catch(@, 1 / (i & 1)) * 100000;\n"
            "}\n"
            "do { if (--i) continue; @; r += 1000000; } while (i);\n"
            "while (@, i < 2) { @; r += ++i; }\n"
            "return r; }", "@"), fill))->f(), 1111125);
    }
}

void test_a_function_without_a_body() {
    object ob;
    ob = load_source("int g(); f() { return g(); } h() { return k(2); } int k(int n) { return n ? k(n - 1) + 1 : 0; }");
    expect_error(catch(ob->f()), "Undefined function: g");
    expect(function_exists("g", ob), 0);
    expect(ob->h(), 2);
}

void test_a_private_function_answers_only_its_own_program() {
    object ob;
    ob = load_source("private p() { return 1; } f() { return p() + 1; }");
    expect(({ ob->f(), ob->p(), function_exists("p", ob) }), ({ 2, 0, 0 }));
}

void test_a_local_hides_only_a_variable() {
    int heard, time, hear;
    heard = 7;
    expect(({ heard, time() > 0, hear(1), this_object()->hear(2) }), ({ 7, 1, 1, 2 }));
}

void test_a_cast_converts_whatever_has_a_known_type() {
    string function;
    function = "f(int i, string s, mixed x) {"
               "return ({ (int)s[1..], (string)(i - 1), (string)(i & 6), (int *)s[0..0], (int)x, ({int})x }); }";
    expect(load_source(function)->f(5, "123", "4"), ({ 23, "4", "4", ({ '1', 0 }), "4", "4" }));
    expect(load_source("mixed " + function)->f(5, "123", "4"), ({ 23, "4", "4", ({ '1', 0 }), "4", "4" }));
}
