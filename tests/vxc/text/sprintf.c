#include <test.h>

// Each row is the result, the format and its arguments.
void expect_rows(mixed *rows) {
    int i;
    for (i = 0; i < sizeof(rows); i++)
        expect(({ rows[i][1], apply(#'sprintf, rows[i][1..]) }), ({ rows[i][1], rows[i][0] }));
}

string failure(string message) { return "ERROR: (s)printf(): " + message + "\n"; }

void test_numbers() {
    expect_rows(({
        ({ "   42|42   |  42 |", "%5d|%-5d|%|5d|", 42, 42, 42 }),
        ({ "  42", "%|5d", 42 }),
        ({ "42\n", "%-5i\n", 42 }),
        ({ "   42", "%-|5d", 42 }),
        ({ "00-42 007", "%05d %0*d", -42, 3, 7 }),
        ({ "+1  1 1 -1", "%+d % d %+ d %+d", 1, 1, 1, -1 }),
        ({ "12", "%.2d", 1234 }),
        ({ "-2147483648", "%d", -2147483647 - 1 }),
        ({ "17 ff FFFFFFFF A[]", "%o %x %X %c[%c]", 15, 255, -1, 'A', 0 }),
        ({ "2 1.50 +1.5e+00 1.5E+00    1.5", "%f %.2f %+.1e %.1E %6.3g", 1.5, 1.5, 1.5, 1.5, 1.5 }),
        ({ "100% 5%", "100%% 5%3%", 0 }),
    }));
    expect(strlen(sprintf("%.999f", to_float("-1.5e308"))), 1 + 309 + 1 + 88);
}

void test_strings_and_arrays() {
    expect_rows(({
        ({ "........ab", "%'.'10s", "ab" }),
        ({ "-=-=-=-x", "%'-='8s", "x" }),
        ({ "abaxab", "%|'ab'6s", "x" }),
        ({ "'\\'x", "%'\\'\\\\'4s", "x" }),
        ({ "ab   ", "%-5s", "ab" }),
        ({ "ab\n", "%-5s", "ab\n" }),
        ({ "abcdef|abc|abcd|  ab", "%2s|%.3s|%:4s|%:4s", "abcdef", "abcdef", "abcdef", "ab" }),
        ({ "ab  |a", "%*s|%.*s", -4, "ab", 1, "ab" }),
        ({ "1   2   3", "%-@4d", ({ 1, 2, 3 }) }),
        ({ "[]", "[%@s]", ({}) }),
    }));
}

void test_columns() {
    expect_rows(({
        ({ "aaa bbb   |\nccc", "%-=10s|", "aaa bbb ccc" }),
        ({ "> abcd\n  efgh\n  i\n", "> %-=4s\n", "abcdefghi" }),
        ({ "a   x\nbbb y\n    z", "%-=4s%-=1s", "a bbb", "xyz" }),
        ({ "ab\n c\nd", "%-=3s", "ab\n c\nd" }),
        ({ "abc\nde", "%-=3s", "abc   de" }),
        ({ "    a\n   bb\n", "%=5.3s", "a bb\n" }),
        ({ "a b\nc d", "%-=@2s", ({ "a\nc", "b\nd" }) }),
        ({ "   |", "%=3s|", "" }),
    }));
}

void test_tables() {
    expect_rows(({
        ({ "a  c  e\nb  d  \n", "%-#10s\n", "a\nb\nc\nd\ne\n" }),
        ({ "[a    c    ]\n b    ", "[%-#10.2s]", "a\nb\nc" }),
        ({ "a c x\nb   y", "%-#4.2s%=1s", "a\nb\nc", "xy" }),
        ({ " a c e\n b d", "%#8.4s", "a\nb\nc\nd\ne" }),
        ({ "long\nword", "%#2s", "long\nword" }),
        ({ "ab", "%#1.2000000000s", "a\nb" }),
    }));
}

void test_mistakes_become_the_result() {
    expect_rows(({
        ({ failure("More arguments specified than passed."), "a%s" }),
        ({ failure("More arguments specified than passed."), "%*d", 1 }),
        ({ failure("Incorrect argument type to *."), "%*d", "1", 1 }),
        ({ failure("Expected presision not found."), "%.d", 1 }),
        ({ failure("Expected presision not found."), "%:s", "" }),
        ({ failure("Error in format string."), "%q", 1 }),
        ({ failure("Error in format string."), "%5", 1 }),
        ({ failure("incorrect argument type to %d."), "%d", "1" }),
        ({ failure("incorrect argument type to %s."), "%@s", ({ "a", 0 }) }),
        ({ failure("incorrect argument type to %f."), "%f", 1 }),
        ({ failure("Column/table mode requires a field size."), "%=s", "a" }),
        ({ failure("Unexpected end of format string."), "%'a\\", "" }),
        ({ failure("Null pad string specified."), "%''s", "" }),
        ({ failure("Array expected."), "%@d", 1 }),
        ({ failure("BUFF_SIZE overflowed..."), "%10000s", "" }),
        ({ failure("BUFF_SIZE overflowed..."), "%99999999999999999999d", 1 }),
        ({ failure("BUFF_SIZE overflowed..."), "%*s", -2147483647 - 1, "" }),
        ({ failure("BUFF_SIZE overflowed..."), "%9000s%=1s", "", "ab" }),
    }));
    expect(strlen(sprintf("%9999s", "")), 9999);
}

int variable;

void test_printing_any_value() {
    string me;
    me = file_name(this_object());
    if (me[0] == '/')
        me = me[1..];
    expect_rows(({
        ({ "-5 \"a\"b\" 1.5 ''name", "%O %O %O %O", -5, "a\"b", 1.5, ''name }),
        ({ "({ }) ([\n])", "%O %O", ({}), ([]) }),
        ({ "({ /* sizeof() == 2 */\n  1,\n  '({ /* sizeof() == 1 */\n    2\n  })\n})", "%O", ({ 1, '({ 2 }) }) }),
        ({ "([\n  \"a\": 1; 2,\n])", "%O", ([ "a": 1; 2 ]) }),
        ({ "([\n  7,\n])", "%O", mkmapping(({ 7 })) }),
        ({ "#'write #'+ #'? #'[..] #'load", "%O %O %O %O %O", #'write, #'+, #'?, #'[..], #'load }),
        ({ "#'" + me + "->failure #'" + me + "->variable " + me, "%O %O %O", #'failure, #'variable, this_object() }),
        ({ "<lambda 0x", "%.10O", lambda(0, 1) }),
    }));
}

mixed *printed;

string meddling_name(object ob) {
    printed[0] = printed[1] = 0;
    return sprintf("%'*'4d", 7);
}

void test_the_master_may_format_and_meddle_while_it_names_an_object() {
    printed = ({ "one" + variable + " two", ({ this_object(), ([ "key": "value" ]) }) });
    set_hook("object_name", #'meddling_name);
    expect_text(sprintf("%O", printed), " (\"***7\"),\n    ([\n      \"key\": \"value\",\n");
}

void test_a_value_that_contains_itself_overflows() {
    mixed *items;
    mapping entries;
    items = ({ 0 });
    items[0] = items;
    entries = ([]);
    entries[0] = entries;
    expect(sprintf("%O", items), failure("BUFF_SIZE overflowed..."));
    expect(sprintf("%O", entries), failure("BUFF_SIZE overflowed..."));
    items[0] = entries[0] = 0;
}
