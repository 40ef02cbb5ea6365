// Wrong programs: each row is a source, the line of its first error, and the message.
// options: -E10000000
#include <test.h>

void check(mixed *rows) {
    int i;
    string log, file, first;
    for (i = 0; i < sizeof(rows); i += 3) {
        log = compile_errors(rows[i]);
        first = log;
        sscanf(log, "%s line %s\n", file, first);
        expect(({ rows[i], first }), ({ rows[i], rows[i + 1] + ":" + rows[i + 2] }));
    }
}

// The same for statements, which stand on line 2 of a function with a local of each type.
void check_statements(string *rows) {
    int i;
    for (i = 0; i < sizeof(rows); i += 2)
        check(({ "int f(int i, string s, object o, float r, mapping m, int *a, mixed x) {\n" + rows[i] + "\n}\n",
                 2, rows[i + 1] }));
}

void test_declarations() {
    check(({
        "int x;\n;", 2, "Extra ';'. Ignored.",
        "\nx;", 2, "Missing type",
        "varargs int x;", 1, "can't declare a variable as varargs",
        "virtual int x;", 1, "syntax error",
        "int x\nint y;", 2, "syntax error",
        "these are just some words in a row;", 1, "syntax error",
        "int x += 1;", 1, "Illegal initialization",
        "nomask int x;\nint x;", 2, "Illegal to redefine 'nomask' variable \"x\"",
        "int f(a) {}", 1, "Missing type for argument",
        "f(a) {\nint a; }", 2, "Illegal to redeclare local name",
        "f(a,b,c,d,e,g,h,i,j,k) { int l,m,n,o,p,q,r,s,t,u,\nv; }", 2, "Too many local variables",
        "#pragma strong_types\nf() {}", 2, "#pragma strict_types requires type of function",
        "f() {}\nf() {}", 2, "Redeclaration of function f.",
        "int f(int a);\nint f() {}", 2, "Incorrect number of arguments.",
        "static int f() {\nreturn; }", 2, "Must return a value for a function declared: \"static int \"",
        "f() { g(); }\nvoid h() { g(); }", 2, "Function g undefined",
        "int g(int a);\nvoid f() { g(); }", 2, "Wrong number of arguments to g",
        "int g(int a);\nvoid f() { g(\"\"); }", 2, "Bad type for argument 1 of g ( int vs string )",
        "#pragma strict_types\nint f(object o) { int i; i = o->g(); }", 2, "Bad assignment. Rhs: \"unknown \"",
        "private things inherit \"/obj/counter\";", 1, "Unrecognized inheritance modifier qualifier",
        "int functions inherit \"/obj/counter\";", 1, "syntax error",
        "f() {}\ninherit \"/obj/counter\";", 2, "illegal to inherit after defining functions",
    }));
}

// However it is spelled, a second definition is one line of the log.
void test_a_function_defined_again_is_one_error() {
    string *sources;
    int i;
    sources = ({ "f() {}\nf() {}\n", "f();\nf() {}\nf() {}\n", "f() {}\nf();\n", "f() {}\nvoid f(int a) { a; }\n" });
    for (i = 0; i < sizeof(sources); i++)
        expect(({ sources[i], sizeof(regexp(explode(compile_errors(sources[i]), "\n"), "Redeclaration")) }),
               ({ sources[i], 1 }));
}

void test_initialization() {
#ifdef COMPAT_FLAG
    check(({
        "int x = \"\";", 1, "Type mismatch ( int vs string ) when initializing x",
        "int x = 5;\ninherit \"/obj/counter\";", 2, "illegal to inherit after defining functions",
    }));
    // An initializer is code, so a virtual inherit after one breaks two rules.
    expect_text(compile_errors("int x = 1;\nvirtual inherit \"/obj/counter\";"),
                "line 2:illegal to inherit virtually after initializing variables");
#else
    check(({
        "int x = \"\";", 1, "Bad initializer type",
        "int *x = 1;", 1, "Bad initializer type",
        "int x = 1 % 0;", 1, "division by zero",
        "int x = time();", 1, "Illegal function call in initialization",
        "mapping x = ([ 1 : 2 ]);", 1, "syntax error",
        "mixed x = order_alist();", 1, "missing argument for order_alist",
        "mixed x = order_alist(({ 1 }), ({ 1, 'a }));", 1, "bad data array 2 for alist",
        "mixed x = ({ ({ \"a\", #'write, ([]) }), ;", 1, "syntax error",
    }));
    // Here an initializer is a constant, and no code.
    expect(compile_errors("int x = 5;\ninherit \"/obj/counter\";"), "");
#endif
}

void test_statements() {
    check_statements(({
        "break;", "break statement outside loop",
        "switch (i) { case 1: continue; }", "continue statement outside loop",
        "return &i;", "May not return a reference",
        "return s;", "Return type not matching",
        "switch (i) { case 0: if (i) { case 1: } }", "Case outside switch",
        "switch (i) { case 0: while (i) { case 1..2: } }", "Case range outside switch",
        "default:", "Default outside switch",
        "switch (i) { default: case 1: default: }", "Duplicate default",
        "switch (i) { default: }", "switch without case not supported",
        "switch (i) { case 1: case \"a\": }", "Mixed case label list not allowed",
        "switch (i) { case \"a\": case 0..1: }", "Mixed case label list not allowed",
        "switch (i) { case \"a\"..\"b\": }", "String case labels not allowed as range bounds",
        "switch (i) { case 1 / 0: }", "division by zero",
    }));
    check(({
        "f(i) { switch (i) {\ncase 4:\ncase 2 + 2:\n} }", 4, "Duplicate case in line 2 and 3",
        "f(i) { switch (i) {\ncase 2:\ncase 1..3:\n} }", 4, "Discontinued case label list range, line 3 by line 2",
    }));
}

void test_operators() {
    check_statements(({
        "y;", "Variable y not declared !",
        "1 = 2;", "Illegal LHS",
        "i + i = 2;", "Illegal LHS",
        "i = s;", "Bad assignment. Rhs: \"string \"",
        "x = &i;", "Can't trace reference assignments.",
        "({ &i });", "Can't trace reference assignments.",
        "([ 1 : 2, 3 : 4; 5 ]);", "Inconsistent number of values in mapping literal",
        "i[0];", "Bad type to indexed value",
        "m[<1] = 1;", "Bad type to indexed lvalue",
        "a[s];", "Bad type of index",
        "m[&i];", "Reference used as index",
        "m[1..2];", "Bad type of argument used for range",
        "users()[1..2] = x;", "Need lvalue for range lvalue.",
        "~s;", "Bad argument to ~: \"string \"",
        "-s;", "Bad argument to unary '-'",
        "a--;", "Bad argument to --: \"int * \"",
        "++s;", "Bad argument to ++: \"string \"",
        "s | 1;", "Bad argument 1 to |",
        "1 << r;", "Bad argument number 2 to '<<'",
        "s * 2;", "Bad argument number 1 to '*'",
        "a & i;", "Incompatible types for arguments to & ( int * vs int )",
        "a - i;", "Arguments to '-' don't match",
        "s - s;", "Bad arguments to '-'",
        "i == s;", "== always false because of different types: \"int \" compared to: \"string \"",
        "o != r;", "!= always true because of different types: \"object \" compared to: \"float \"",
        "i ? o : s;", "Different types in ?: expr: \"object \" and: \"string \"",
        "(mapping)i;", "Illegal cast",
        "({string})i;", "Casts are only legal for type mixed, or when unknown",
    }));
}

void test_calls() {
    check_statements(({
        "g();", "Undefined function g",
        "write();", "Too few arguments to write",
        "write(1, 2);", "Too many arguments to write",
        "explode(s, i);", "Bad argument 2 type to efun explode()",
        "referencep(i);", "Bad argument 1 type to efun referencep()",
        "efun::g();", "Unknown efun: g",
        "load(s, s);", "Too many arguments to simul_efun load",
        "::g();", "function not defined by inheritance as specified",
        "o->::g();", "inherited function may not be called by call_other",
    }));
}

void test_inherited_names() {
    string base;
    write_source("/scratch/one", "#pragma save_types\nprivate int v; private int p() {} nomask int n(int a) {}");
    write_source("/scratch/two", "nomask int n(int a) {}");
    write_source("/scratch/late", "#pragma save_types\nf() { g(1); } int g(int a) {}");
    base = "inherit \"/scratch/one\";\n";
    check(({
        base + "f() { p(); }", 2, "Function p is private",
        base + "f() { v; }", 2, "Variable v not declared !",
        base + "n(a) {}", 2, "Illegal to redefine 'nomask' function \"n\"",
        base + "int f() { n(); }", 2, "Wrong number of arguments to n",
        base + "int f() { one::n(\"\"); }", 2, "Bad type for argument 1 of n ( int vs string )",
        base + "f() { ne::n(1); }", 2, "function not defined by inheritance as specified",
        base + "inherit \"/scratch/two\";", 2, "Illegal to inherit 'nomask' function 'n' twice",
        "inherit \"/scratch/late\";\nint g(int a) {}", 2, "Called function not compiled with type testing.",
    }));
}

void test_the_parser_recovers_and_stops_after_six() {
    string *lines;
    lines = explode(compile_errors("f(a) {\nint b = 1;\nwhile (+) a;\nbreak;\nfor (;;) a a;\ny;\nz;\nw;\n}"), "\n");
    lines = map_array(lines - ({ "" }), lambda(({ 'l }), ({ #'[, ({ #'explode, 'l, " line " }), 1 })));
    expect(lines, ({ "2:syntax error", "3:syntax error", "4:break statement outside loop", "5:syntax error",
                     "6:Variable y not declared !", "7:Variable z not declared !" }));
}

void test_what_typed_code_may_do() {
    expect(compile_errors(
        "varargs int g(int a, string b);\n"
        "float f(int i, string s, object o, float r, mapping m, string *a, mixed x) {\n"
        "  r = -r; r = i * r; r = r - 1; s += 1; o = 0; a = ({}) + a; a = a - ({ s }); a = a & x; i = x[s] & 1;\n"
        "  i = s[0]; s = a[<1]; a = a[1..]; x = m[o, 1]; i = (int)s; o = (object)o; s = ({string})x; g(&i);\n"
        "  return i ? r : 0;\n"
        "}\n"), "");
}
