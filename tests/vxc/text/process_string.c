#include <test.h>

string colour() { return "red"; }
string pair(string first, string second) { return "<" + first + "," + second + ">"; }
int number() { return 1; }
string fail() { raise_error("on purpose\n"); }

void test_expansion() {
    string *cases;
    int i;
    write_source("/scratch/other", "colour(shade) { return shade + \" blue\"; }\n");
    expect(process_string("@@colour:/scratch/other|dark@@"), "@@colour:/scratch/other|dark@@");
    load("/scratch/other");
    cases = ({
        "no calls @ all", "no calls @ all",
        "@@colour@@", "red",
        "a @@colour@@ ball", "a red ball",
        "a @@colour ball, @@colour", "a red ball, red",
        "colour@@colour@@colour@@colour@@", "colourredcolourred",
        "@@pair|a:b|@@", "<a:b,>",
        "@@colour:/scratch/other|dark@@!", "dark blue!",
        "@@1st @@number @@missing @@colour@@", "@@1st @@number @@missing red",
    });
    for (i = 0; i < sizeof(cases); i += 2)
        expect(process_string(cases[i]), cases[i + 1]);
    expect_error(catch(process_string("@@colour@@ @@fail@@")), "on purpose");
}
