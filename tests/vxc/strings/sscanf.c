#include <test.h>

// The count, then two variables that were "-" before.
mixed *scan(string input, string format) {
    mixed first, second;
    int count;
    first = second = "-";
    count = sscanf(input, format, first, second);
    return ({ count, first, second });
}

void test_directives() {
    expect(scan("12 apples", "%d %s"), ({ 2, 12, "apples" }));
    expect(scan("a,b,c", "%s,%s"), ({ 2, "a", "b,c" }));
    expect(scan(",", "%s,%s"), ({ 2, "", "" }));
    expect(scan("key=val", "key=%s"), ({ 1, "val", "-" }));
    expect(scan(" -5\t+6", "%d%d"), ({ 2, -5, 6 }));
    expect(scan("99999999999 -99999999999", "%d %d"), ({ 2, 2147483647, -2147483647 - 1 }));
    expect(scan("a b c", "%s %s %s"), ({ 2, "a", "b" }));
    expect(scan("a.rest", "%s."), ({ 2, "a", "rest" }));
}

void test_a_mismatch_ends_the_scan() {
    expect(scan("abc", "abc"), ({ 0, "-", "-" }));
    expect(scan("x", "y%s"), ({ 0, "-", "-" }));
    expect(scan("abc", "%d"), ({ 0, "-", "-" }));
    expect(scan("12abc", "%dx%s"), ({ 1, 12, "-" }));
    expect(scan("a b", "%s,%s"), ({ 0, "-", "-" }));
}

void test_percent_signs() {
    expect(scan("100%%7", "100%%%d"), ({ 1, 7, "-" }));
    expect(scan("50% of it", "%d% of %s"), ({ 2, 50, "it" }));
    expect(scan("a%b", "%s%%s"), ({ 2, "a", "b" }));
    expect_error(catch(scan("a1", "%s%d")), "Illegal to have 2 adjacent %'s in fmt string in sscanf.");
    expect_error(catch(scan("1", "%x")), "Bad type : '%x' in sscanf fmt string.");
    expect_error(catch(scan("1", "%")), "Bad type : '%' in sscanf fmt string.");
}

void test_a_store_may_replace_the_input_or_the_place_of_the_next() {
    string text, rest;
    mixed items;
    text = implode(({ "head", "and a longer tail" }), " ");
    expect(sscanf(text, "%s %s", text, rest), 2);
    expect(({ text, rest }), ({ "head", "and a longer tail" }));
    items = ({ 0 });
    expect(sscanf("1 two", "%d %s", items, items[0]), 2);
    expect(items, 1);
}

void test_bad_arguments() {
    expect_error(catch(scan(0, "%s")), "Bad argument 1 to sscanf()");
    expect_error(catch(scan("", 0)), "Bad argument 2 to sscanf()");
}
