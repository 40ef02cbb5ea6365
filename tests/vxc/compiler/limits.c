// Programs that are huge, deep or senseless either run correctly or are refused.
// options: -E100000000
#include <test.h>
#include <sources.h>

// `count` lines, with the line's number for the %d.
string numbered(string format, int count) {
    string lines;
    int i;
    lines = "";
    // Counting starts at 0, so 256 lines of "int v%d;" declare v0 to v255.
    for (i = 0; i < count; i++)
        lines += sprintf(format, i) + "\n";
    return lines;
}

// Statements that take 30 bytes a line.
string code(int bytes) { return repeated("n++;n++;n++;n++;n++;n--;n--;n--;n--;n--;\n", bytes / 30); }

void test_code_far_into_a_program() {
    string far;
    // f(0) adds 1 when i is 0, nothing when i is 1, 2 when i is 2, and 10 each for 3 and 4, which
    // makes 23. Inherited, f(1) and f(2) give 24 and 25, hence 49. A jump or table address cut
    // short by the padding in front would spoil the sum.
    far = "f(n) { int i; for (i = 0; i < 5; i++) switch (i) { case 1: continue; case 3..4: n += 10; break;"
          "default: n += ({ 1, 0, 2 })[i]; } return n; }";
    expect(load_source("pad(n) {" + code(70000) + "}" + far)->f(0), 23);
    write_source("/scratch/huge", "pad(n) {" + code(600000) + "}" + far);
    expect(load_source("inherit \"/scratch/huge\"; g() { return f(1) + ::f(2); }")->g(), 49);
}

// A loop may span 32700 bytes, but 33000 are too many for an if or a do; a switch takes 65400 but
// not 65600. The filler raises and lowers n equally often, so a result depends only on where the
// jumps land.
void test_the_longest_branches() {
    expect(load_source("f(n) { while (n < 2) { n++; if (n == 1) continue;" + code(32700) + "} return n; }")->f(0), 2);
    expect(load_source("f(n) { switch (n) { case 1:" + code(65400) + "case 2: return n; } }")->f(2), 2);
    expect_text(compile_errors("f(n) { if (n) {" + code(33000) + "} }"), "offset overflow");
    expect_text(compile_errors("f(n) { do {" + code(33000) + "} while (n); }"), "offset overflow");
    expect_text(compile_errors("f(n) { switch (n) { case 1:" + code(65600) + "} }"), "offset overflow");
#ifdef COMPAT_FLAG
    // f has no branch of its own, so what overflows is the distance between the two initializers
    // on either side of it.
    expect_text(compile_errors("int a = 1; f(n) {" + code(65600) + "} int b = 2;"), "offset overflow");
#endif
}

void test_a_large_switch() {
    object ob;
    int i, wrong;
    ob = load_source("f(n) { switch (n) {" + numbered("case 3 * %d: return n + 1;", 1500) + "} return -1; }");
    // The labels are 0, 3, 6 up to 4497, so the loop also tries one value below them and two
    // above. 4497 must give 4498, while 4498 must fall through to -1. Mismatches are summed, to be
    // checked once.
    for (i = -1; i < 4500; i++)
        wrong += ob->f(i) != (i % 3 ? -1 : i + 1);
    expect(wrong, 0);
}

void test_full_tables() {
    string source;
    // v255 is the last variable that fits, and v0 is still 0, so a mixed-up index would change the
    // 3.
    expect(load_source(numbered("int v%d;", 256) + "f() { v255 = 3; return v255 + v0; }")->f(), 3);
    expect_text(compile_errors(numbered("int v%d;", 257)), "Too many variables");
    expect_text(compile_errors("f(n) {" + code(1050000) + "}"), "Program too large");
    expect_text(compile_errors("f() { ({" + repeated("1,\n", 3001) + "}); }"), "Illegal array size");
    expect_text(compile_errors("mixed a = ({" + repeated("1,\n", 3001) + "});"), "Illegal array size");
    expect_text(compile_errors("f() { ([" + repeated("1:1,\n", 65536) + "]); }"), "Illegal mapping size");
    expect_text(compile_errors("f() { " + repeated("'", 256) + "x; }"), "Too many quotes");

    write_source("/scratch/wide", numbered("f%d() {}", 1000));
    expect_text(compile_errors(repeated("inherit \"/scratch/wide\";\n", 66)), "Too many functions");
    // 33000 inherited functions are not too many in themselves; it is a heart_beat placed after
    // them that is refused.
    expect_text(compile_errors(repeated("inherit \"/scratch/wide\";\n", 33) + "heart_beat() {}"), "Too many functions");
#ifdef COMPAT_FLAG
    // An initializer makes one function more: __INIT.
    source = repeated("inherit \"/scratch/wide\";\n", 65) + numbered("g%d() {}", 535);
    // 65 * 1000 + 535 makes 65535 functions, which still fit; the initializer below brings the
    // 65536th.
    expect(compile_errors(source), "");
    expect_text(compile_errors(source + "int x = 1;"), "Too many functions");
#endif

    // An empty program adds no functions or variables to its heir, so only the number of inherits
    // can reach a limit here.
    write_source("/scratch/bare", "// nothing\n");
    expect(compile_errors(repeated("inherit \"/scratch/bare\";\n", 1024)), "");
    expect_text(compile_errors(repeated("inherit \"/scratch/bare\";\n", 1025)), "Program too large");
}

// What compiling `source` reports, each as "line:message".
string *reports(string source) {
    string *lines, file, rest;
    int i;
    // Dropping empty strings keeps the newline that ends the log from counting as a report. A line
    // without " line " in it stays whole, so it shows up in the comparison.
    lines = explode(compile_errors(source), "\n") - ({ "" });
    for (i = 0; i < sizeof(lines); i++)
        if (sscanf(lines[i], "%s line %s", file, rest) == 2)
            lines[i] = rest;
    return lines;
}

// The tables are measured once the whole file is read, so what follows an overflow is still checked, and the
// overflow is reported on the line after the last.
void test_full_tables_are_found_at_the_end() {
    string *pieces, strings;
    int i;
    expect(reports(numbered("int v%d;", 257) + "f() { return y; }"),
           ({ "258:Variable y not declared !", "259:Too many variables" }));
    write_source("/scratch/wide", numbered("f%d() {}", 1000));
    expect(reports(repeated("inherit \"/scratch/wide\";\n", 66) + "g() {\nreturn y; }"),
           ({ "68:Variable y not declared !", "69:Too many functions" }));
    pieces = explode(numbered("\"%d-@\";", 255), "@");
    strings = "f() {";
    for (i = 0; i < 257; i++)
        strings += implode(pieces, "" + i);
    expect(reports(strings + "return \"one more\"; }\ng() { return y; }"),
           ({ "65537:Variable y not declared !", "65538:Too many strings" }));
#ifdef COMPAT_FLAG
    // __INIT is counted even where an error keeps the program from being built.
    expect(reports(repeated("inherit \"/scratch/wide\";\n", 65) + numbered("g%d() {}", 535) + "int x = y;\n"),
           ({ "601:Variable y not declared !", "602:Too many functions" }));
#endif
}

int ticks_to_load(string source) {
    string name;
    int before;
    // Writing comes before the first reading of the clock, so only the load is measured. The catch
    // is needed because these sources do not compile, and the difference is positive because
    // get_eval_cost() counts down.
    name = write_source(0, source);
    before = get_eval_cost();
    catch(load(name));
    return before - get_eval_cost();
}

// Or a loop that keeps loading a huge file that does not compile would hold the game for hours.
void test_only_huge_sources_cost_ticks() {
    int small;
    // The error stands at the very end, behind nothing but newlines, so the extra ticks can only
    // come from the length of the text. This first load gives the cost of failing at all.
    small = ticks_to_load("wrong");
    expect_true(ticks_to_load(repeated("\n", 100000) + "wrong") < small + 10);
    expect_true(ticks_to_load(repeated("\n", 1000000) + "wrong") > small + 200);
}

void test_a_full_string_table() {
    string *pieces, source;
    int i;
    pieces = explode(numbered("\"%d-@\";", 255), "@");
    source = "f() {";
    for (i = 0; i < 257; i++)
        source += implode(pieces, "" + i);
    // The table is full at 65535 strings, but "254-256" was the last one put in, so it is found
    // again and needs no new entry.
    expect(load_source(source + "return \"254-256\"; }")->f(), "254-256");
    expect_text(compile_errors(source + "return \"one more\"; }"), "Too many strings");
}

void test_argument_counts() {
    // 254 + 1 arguments are the most a call can have. g takes the first, a 4, and the surplus is
    // dropped.
    expect(load_source("g(a) { return a; } f() { return g(" + repeated("4,\n", 254) + "1); }")->f(), 4);
    expect_text(compile_errors("f() { f(" + repeated("1,\n", 255) + "1); }"), "Too many arguments to f");
    // Only 254 arguments are written here, but the object and the function name are passed along
    // too, which makes 256.
    expect_text(compile_errors("f(o) { o->g(" + repeated("1,\n", 253) + "1); }"), "Too many arguments to g");
    expect_text(compile_errors("f() { printf(" + repeated("1,\n", 255) + "1); }"), "Too many arguments to printf");
    expect_text(compile_errors("f(a) { sscanf(a, a" + repeated(",a\n", 254) + "); }"), "Too many arguments to sscanf");
}

void test_deep_nesting() {
    string *openers;
    int i;
    // Each opener leaves something unfinished that the parser must remember, and none is ever
    // closed. The stack has to give out before the end of the file is reached.
    openers = ({ "(", "({", "{", "-", "n=", "n?n:", "f(", "n[", "catch(", "if(n)", "if(n);else", "while(n)", "do",
                 "switch(n){case 1:" });
    for (i = 0; i < sizeof(openers); i++)
        expect_text(compile_errors("f(n) {" + repeated(openers[i] + "\n", 3000)), "Compiler stack overflow");
    expect_text(compile_errors("mixed a = " + repeated("({ \"x\",\n", 3000)), "Compiler stack overflow");

    // The continue has to leave all 100 switches at once and still reach n++. It does so for n = 0
    // and n = 1, and then the loop ends with 2.
    expect(load_source("f(n) { for (; n < 2; n++)" + repeated("switch (1) { case 1:\n", 100) + "continue;" +
                       repeated("}\n", 100) + "return n; }")->f(0), 2);
    // Length alone is no depth: indexing and + group to the left, so each step is finished before
    // the next is read.
    expect(compile_errors("f(n) { n" + repeated("[0]\n", 50000) + "= n" + repeated("+n\n", 50000) + "; }"), "");
}

void test_any_tokens_in_any_order() {
    string *tokens, *program;
    int round, i, seed;
    // Spaces separate all tokens, so explode() gives an array in which any one can be exchanged.
    program = explode("inherit \"/obj/counter\" ; int v = 1 , * w = ({ 'a , #'v }) ; f ( a , b ) { int c ; "
                      "for ( c = 0 ; c < 2 ; c ++ ) switch ( a [ c ] ) { case 1 .. 2 : if ( ! b ) continue ; else break ; "
                      "default : do a [ 1 .. < 2 ] = f ( & c , & ( b [ 1 , 2 ] ) ) ; while ( b && catch ( :: next ( ) ) ) ; } "
                      "return a ? ([ \"k\" : b -> g ( ) ]) : sscanf ( a , \"%d\" , b [ < 1 ] ) ; }", " ");
    // The untouched program must compile, or the changed ones would all stop at the same early
    // error.
    expect(compile_errors(implode(program, " ")), "");
    seed = 1;
    for (round = 0; round < 300; round++) {
        // Adding an empty array makes a copy; without it the changes would pile up in program
        // itself.
        tokens = program + ({});
        for (i = 0; i <= round % 3; i++) {
            // A fixed start gives the same 300 programs on every run. The mask clears the sign
            // bit, so the remainders below are valid indices.
            seed = (seed * 1103515245 + 12345) & 0x7fffffff;
            // Odd rounds blank a token and even rounds replace it by another from the program, one
            // to three times a round.
            tokens[(seed >> 8) % sizeof(tokens)] = round & 1 ? "" : program[(seed >> 20) % sizeof(program)];
        }
        // The log is ignored, since a changed program may be right or wrong; what matters is that
        // the compiler returns.
        compile_errors(implode(tokens, " "));
    }
    // After all those broken sources, a sound one must still compile and run correctly, so no
    // state may be left over from them.
    expect(load_source("f(n) { while (1) switch (n) { case 0: return 5; } }")->f(0), 5);
}
