// options: -E10000000
#include <test.h>

mixed a, b;
static mixed unsaved;

#define FILE "/scratch/state"

int restore_from(string text) {
    rm(FILE + ".o");
    write_file(FILE + ".o", text);
    a = b = "old";
    return restore_object(FILE);
}

void test_nothing_to_read() {
    expect(restore_object("/scratch/missing"), 0);
    expect(restore_from(""), 0);
    expect(a, "old");
}

void test_lines_in_any_order_and_for_nobody() {
    expect(restore_from("#0:0\r\nunknown <1>=({1,})\r\nunsaved 1\r\nb 1\r\nb <1>\r\n"), 1);
    expect(({ a, b, unsaved }), ({ "old", ({ 1 }), 0 }));
}

void test_a_file_without_a_header() {
    restore_from("a \"say \"\\n\"" + to_string(({ 30 })) + "\"\nb ({\"x\\ty\",2.5,})\n");
    expect(a, "say \"\\n\"\n");
    expect(b, ({ "x\ty", 2.5 }));
}

void test_only_our_own_floats_are_exact() {
    restore_from("#0:0\na 9.0=1:60000000\nb ([2.5:9.0=1:60000000,])\n");
    expect(({ a, b }), ({ 1.5, ([ 2.5: 1.5 ]) }));
    restore_from("#0:1\na 9.0=1:60000000\n");
    expect(a, 9.0);
}

void test_a_back_reference_outlives_its_variable() {
    restore_from("#0:0\na <1>=({\"kept\",})\na 0\nb ([1:<2>=({2,}),1:0,2:({<1>,<2>,}),])\n");
    expect(b, ([ 1: 0, 2: ({ ({ "kept" }), ({ 2 }) }) ]));
}

void test_unwanted_cycles_are_not_leaked() {
    restore_from("#0:0\nunknown <1>=({<1>,})\na <2>=([<2>:<2>,\"x\":({<2>,}),])\na 1\n");
    expect_error(catch(restore_from("#0:0\nunknown <1>=({<1>,?,})\n")), "Illegal format");
}

void test_malformed_values() {
    string *values;
    int i;
    values = ({ "", "x", "1x", "\"open", "\"a\"b", "\"a\\", "({1})", "({1,", "({1,])", "({,})", "({1,})x", "(x", "([1:2,3,])",
                "([1:2:3,])", "([1;2,])", "<1>", "<0>", "<2>=({})", "<1>=", "<1", "1.0=", "1.0=1:", "({1.0({,}),({}),})",
                "({" + sprintf("%'0,'6002s", "") + "})" });
    for (i = 0; i < sizeof(values); i++) {
        expect_error(catch(restore_from("#0:0\nb 1\na " + values[i] + "\n")), "Illegal format when restoring scratch/state.o.");
        expect(({ a, b }), ({ 0, 1 }));
    }
}

// The value of the line at fault is not kept, be it whole or half-built.
void test_the_variable_at_fault_holds_0() {
    string *whole, *broken;
    int i;
    whole = ({ "5", "\"text\"", "1.5", "({1,2,})", "([1:2;3,])", "<1>=({1,<1>,})" });
    for (i = 0; i < sizeof(whole); i++) {
        expect_error(catch(restore_from("#0:0\nb 1\na " + whole[i])), "Illegal format");
        expect(({ a, b }), ({ 0, 1 }));
    }
    broken = ({ "([1:2;3:4,])", "([1:2:3,])", "([1;2,])", "([1:2,3:4;5,])", "({1,([1:2;3:4,]),})", "({1,2,})x", "({1,2,]" });
    for (i = 0; i < sizeof(broken); i++) {
        expect_error(catch(restore_from("#0:0\na " + broken[i] + "\nb 2\n")), "Illegal format");
        expect(({ a, b }), ({ 0, "old" }));
    }
    expect(restore_from("#0:0\na ([1:2;3,4:5;6,])\nb ([1,2,])\n"), 1);
    expect(({ a, b }), ({ ([ 1: 2; 3, 4: 5; 6 ]), mkmapping(({ 1, 2 })) }));
}

void test_malformed_lines() {
    string *files;
    int i;
    files = ({ "a 1", "a\n", "\n", "#1:0\n", "#0\n", "a \"\n", "a \"old\"x\n" });
    for (i = 0; i < sizeof(files); i++)
        expect_error(catch(restore_from(files[i])), "Illegal format");
}

// Mutations may make cycles that the variables keep, and then lose to the next file.
void test_mutated_files_give_values_or_the_error() {
    string good, alphabet, text, error;
    int i;
    good = "#0:0\nx <1>=({1,\"s\\\"\",<2>=([1.5e0=1:60000000:<1>;2,({}):3;4,]),})\ny ({<2>,<1>,-7,})\n";
    alphabet = "(){}[]<>=,:;\"\\.-012 \n";
    for (i = 0; i < 1500; i++) {
        text = good + "";
        text[random(strlen(text))] = alphabet[random(strlen(alphabet))];
        text[random(strlen(text))] = alphabet[random(strlen(alphabet))];
        if (error = catch(restore_from(text)))
            expect_error(error, "Illegal format");
    }
}

void test_a_chain_of_any_depth() {
    int i;
    a = b = 0;
    for (i = 0; i < 200000; i++)
        if (i % 4)
            a = ({ a });
        else
            a = ([ 0: a ]);
    save_object(FILE);
    a = 0;
    restore_object(FILE);
    for (i = 0, b = a; b; b = b[0])
        i++;
    expect(i, 200000);
}
