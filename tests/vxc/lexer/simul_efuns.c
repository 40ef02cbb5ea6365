// options: -E2000000
#include <test.h>
#include <sources.h>

#define FILE "/scratch/simul"

mixed answer = FILE;

mixed name_simul_efuns() {
    catch(call_other(FILE, "?"));
    return answer;
}

// Puts `source` in the place of the simul_efun object. The helpers of the tests are part of it, and keep their numbers.
void use_simul_efuns(string source) {
    write_source(FILE, source + "\n#include \"/secure/simul_efun.c\"\n");
    set_hook("get_simul_efun", #'name_simul_efuns);
    destruct(find_object(FILE) || find_object("/secure/simul_efun"));
    same_value(0, 0); // The first call loads the new table.
}

void test_a_number_stands_for_one_name_and_argument_count() {
    object old;
    use_simul_efuns("first(a) { return 1; } second(a) { return 2; }");
    old = load_source("call() { return ({ first(0), second(0) }); } number() { return get_type_info(#'first, 1); }");

    use_simul_efuns("second(a) { return 20; } first(a, b) { return 10; }");
    expect(old->call(), ({ 10, 20 }));
    expect_true(value_after("", "get_type_info(#'first, 1)") != old->number());

    use_simul_efuns("first(a) { return 100; }");
    expect(value_after("", "get_type_info(#'first, 1)"), old->number());
    expect_error(catch(old->call()), "Calling a vanished simul_efun");
    expect_text(compile_errors("f() { return #'second; }"), "Undefined function: second");
}

void test_a_fallback_file_has_the_vanished_ones() {
    object old;
    use_simul_efuns("leaving() { return 1; }");
    old = load_source("call() { return leaving(); }");
    answer = ({ FILE, write_source(0, "leaving() { return 2; }") });
    use_simul_efuns("");
    expect(old->call(), 2);
}

void test_which_functions_count() {
    write_source("/scratch/base", "int kept = 3; inherited() { return kept; }");
    write_source("/scratch/front", "int other = 4;");
    use_simul_efuns("inherit \"/scratch/front\"; inherit \"/scratch/base\";\n"
                    "static hidden() {} private secret() {} promised(); varargs any(a, b) { return b; }");
    expect(value_after("", "({ inherited(), any(1), any(1, 2, 3) })"), ({ 3, 0, 2 }));
    expect_compile_errors(({
        "f() { return #'hidden; }", "Undefined function",
        "f() { return #'secret; }", "Undefined function",
        "f() { return #'promised; }", "Undefined function",
        "f() { inherited(1); }", "Too many arguments to simul_efun inherited",
    }));
}

void test_reaching_past_a_nomask_simul_efun() {
    string both;
    both = "({ efun::capitalize(\"a\"), funcall(#'efun::capitalize, \"a\") })";
    use_simul_efuns("nomask capitalize(s) { return \"masked\"; }");
    expect(value_after("", both), ({ "A", "A" }));
    set_hook("privilege_violation", lambda(0, 0));
    expect(value_after("", both), ({ "masked", "masked" }));
    set_hook("privilege_violation", lambda(0, -1));
    expect_text(compile_errors("f() { return #'efun::capitalize; }"), "Privilege violation: nomask simul_efun capitalize");
}

void test_an_object_that_does_not_compile_does_not_end_the_game() {
    string error;
    error = catch(use_simul_efuns("$"));
    rm(FILE + ".c");
    write_file(FILE + ".c", "#include \"/secure/simul_efun.c\"\n");
    expect_error(error, "Couldn't load simul_efun object");
}

void test_numbers_beyond_a_byte() {
    string source;
    int i;
    for (source = ""; i < 300; i++)
        source += "many" + i + "(a) { return a + " + i + "; }\n";
    use_simul_efuns(source);
    expect(value_after("", "({ many255(1), many256(1), many299(), funcall(#'many298, 1) })"), ({ 256, 257, 299, 299 }));
    expect_text(compile_errors("f() { many256(1, 2); }"), "Too many arguments to simul_efun many256");
}
