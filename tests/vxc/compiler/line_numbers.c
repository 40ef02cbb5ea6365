// Where a run-time error is said to be. In each source, f(n) divides by zero at the place numbered n.
#include <test.h>

// A caught error tells nobody its line, so each is raised in a call_out of its own.
string *seen, *wanted;
void record(string message, string file, string name, int line) { seen += ({ file + ":" + line }); }
int all_seen() { return sizeof(seen) == sizeof(wanted); }

void expect_places(string source, string *places) {
    int n;
    object ob;
    seen = ({});
    wanted = places;
    ob = load(write_source("/scratch/l", "#define AT(place) 1 / (n - place)\n" + source));
    set_hook("runtime_error", #'record);
    for (n = 0; n < sizeof(places); n++)
        call_out(symbol_function("f", ob), 1, n);
    await(#'all_seen);
}

void test_moved_widened_and_included_code() {
    string gap, filler;
    gap = sprintf("%'\n'150s", "");
    filler = sprintf("%'n++,n--,'400s", "");
    write_file("/scratch/empty.h", "\n\n");
    write_file("/scratch/inner.h", "\nAT(7);\n");
    write_file("/scratch/outer.h", "AT(6);\n#include \"empty.h\"\n#include \"inner.h\"\nAT(8);\n");
    expect_places(
        "f(n) { int i, *a;\n"
        "  a = ({ 0, 0 });\n"
        "  for (i = 0;\n"
        "       AT(0), i < 1;\n"
        "       AT(1), i++) {\n" + gap +
        "    if (!i) {\n" + filler + "0;\n"
        "      AT(2);\n"
        "    }\n"
        "  }\n"
        "  a[AT(3) & 1] =\n"
        "    AT(4);\n"
        "  i = AT(5)\n"
        "    + 1;\n"
        "  while (AT(9), i++ < 5) {\n"
        "#include \"outer.h\"\n"
        "  }\n"
        "  return AT(10); }\n",
        ({ "scratch/l.c:5", "scratch/l.c:6", "scratch/l.c:159", "scratch/l.c:162", "scratch/l.c:163", "scratch/l.c:164",
           "scratch/l.c (outer.h):1", "scratch/l.c (inner.h):2", "scratch/l.c (outer.h):4", "scratch/l.c:166",
           "scratch/l.c:169" }));
}

void test_they_were_all_right() {
    expect(sort_array(seen, #'>), sort_array(wanted, #'>));
}
