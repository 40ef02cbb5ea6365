#include <test.h>

mixed anything(mixed value) { return value; }

void test_length_and_case() {
    expect(({ strlen("abcd"), strlen(""), strlen(0) }), ({ 4, 0, 0 }));
    expect(map_array(({ "word up", "1st", "Big", "" }), #'capitalize), ({ "Word up", "1st", "Big", "" }));
    expect(lower_case("@AZ[ Mixed"), "@az[ mixed");
    expect_error(catch(strlen(anything(1))), "Bad argument 1 to strlen()");
}

void test_strstr() {
    expect(({ strstr("abcab", "ab"), strstr("abcab", "ab", 1), strstr("abcab", "ab", -2) }), ({ 0, 3, 3 }));
    expect(({ strstr("abc", "a", -99), strstr("abc", "", 99), strstr("abc", "cd") }), ({ 0, 3, -1 }));
    expect_error(catch(strstr("a", "a", anything(""))), "Bad argument 3 to strstr()");
}

// Strings of their own, in variables, are read where they are, and stay as they were.
void test_efuns_that_read_a_string_of_a_variable() {
    string text, part, *lines;
    text = "Abcab" + anything("");
    part = "ab" + anything("");
    lines = ({ text, part });
    expect(({ strstr(text, part), strstr(text, part, 1), member(lines, part), member_array(text, lines) }),
           ({ 3, 3, 1, 0 }));
    expect(({ lower_case(text), implode(lines, part), regexp(lines, part), text, part }),
           ({ "abcab", "Abcababab", ({ "Abcab", "ab" }), "Abcab", "ab" }));
}

void test_member() {
    mixed *items;
    object gone;
    gone = load_source("");
    items = ({ 1, 1.0, "1", 'one, gone, 0 });
    destruct(gone);
    expect(({ member(items, 1.0), member(items, "" + anything(1)), member(items, 'one), member(items, ''one) }),
           ({ 1, 2, 3, -1 }));
    expect(({ member_array(0, items), member_array(2, items) }), ({ 4, -1 }));
    expect(({ member("abc", 'c'), member("abc", 0), member("abc", 256 + 'a'), member_array('b', "abc") }),
           ({ 2, 3, -1, 1 }));
    expect_error(catch(member("abc", "a")), "Bad argument 2 to member()");
    expect_error(catch(member_array("a", "abc")), "Bad argument 1 to member_array()");
    expect_error(catch(funcall(#'member, items, &gone)), "Reference passed to member()");
}

void test_extract() {
    expect(({ extract("abcde", 1, 3), extract("abcde", -3, -2), extract("abcde", 3, 1), extract("abcde", 2, 99) }),
           ({ "bcd", "cd", "", "cde" }));
    expect(({ extract("abcde"), extract("abcde", -2), extract("abcde", 5), extract("abcde", -9) }),
           ({ "abcde", "de", "", "abcde" }));
    expect(extract("abcde", -2147483647 - 1, 2147483647), "abcde");
    expect(extract(({ 1, 2, 3 }), -1), ({ 3 }));
    expect(extract(({ 1, 2, 3 }), -2, 1), ({ 1, 2 }));
    expect(extract(({ 1, 2, 3 }), 0, -1), ({}));
    expect_error(catch(extract(anything(({})))), "Bad argument 1 to extract1()");
    expect_error(catch(extract(anything(1), 0)), "Bad argument 1 to extract2()");
    expect_error(catch(extract(anything(1), 0, anything(""))), "Bad argument 3 to extract()");
}

void test_bit_strings() {
    string bits;
    bits = set_bit("", 7);
    expect(bits, " \"");
    expect(({ test_bit(bits, 7), test_bit(bits, 6), test_bit(bits, 999), test_bit(bits, -1) }), ({ 1, 0, 0, 0 }));
    expect(clear_bit(set_bit(bits, 0), 7), "! ");
    expect(clear_bit(bits, 100), bits);
    expect(strlen(set_bit("", 1200)), 201);
    expect_error(catch(set_bit("", 1201)), "set_bit: too big bit number: 1201");
    expect_error(catch(clear_bit(" a", 6)), "Illegal bit pattern in clear_bit character 1");
    expect_error(catch(set_bit("", -6)), "Bad argument 2 to set_bit()");
}

void test_crypt_agrees_with_des() {
    string hash;
    expect(crypt("password", "ab"), "abJnggxhB/yWI");
    expect(crypt("U*U*U*U*", "CCNf8Sbh3HDfQ"), "CCNf8Sbh3HDfQ");
    expect(crypt("", "SD"), "SDbsugeBiC58A");
    expect(crypt(sprintf("%-900s", "password"), "ab"), "abJnggxhB/yWI");
    hash = crypt("secret", 0);
    expect(crypt("secret", hash), hash);
    expect_error(catch(crypt("secret", "a")), "Bad argument 2 to crypt()");
    expect_error(catch(crypt("secret", "*0")), "Bad argument 2 to crypt()");
    expect_error(catch(crypt("secret", "$1$salt")), "Bad argument 2 to crypt()");
}

void test_ctime_has_no_newline() {
    expect(strlen(ctime(1000000000)), 24);
    expect(ctime(1000000000)[<4..], "2001");
}

void test_regexp_and_regexplode() {
    expect(regexp(({ "apple", 1, "berry", "grape" }), "ap*le|^g"), ({ "apple", "grape" }));
    expect(regexp(({ 1 }), "."), ({}));
    expect(regexp(({ "a" }), "("), 0);
    expect(regexplode("abcb", "b"), ({ "a", "b", "c", "b", "" }));
    expect(regexplode("abc", "x"), ({ "abc" }));
    expect(regexplode("ab", "x*"), ({ "", "", "a", "", "b" }));
    expect(regexplode("a", "("), 0);
    expect_error(catch(regexplode(sprintf("%1600s", ""), " ")), "Illegal array size: 3201.");
}
