#include <test.h>

// A replacement happens between two commands, so each test here checks what the one before it scheduled.

string base;
object heir;
mixed *made;
string *errors;

void note_error(string message) { errors += ({ message }); }

object heir_with(string body) {
    string front;
    front = write_source(0, "mixed dropped = ({ 1 }); in_front() {}");
    base = write_source(0, "int kept = 5; int query() { return kept; } set(n) { kept = n; }");
    return load_source("inherit \"" + front + "\"; inherit \"" + base + "\"; mixed own = ({ 2 });" +
                       "replace(name) { replace_program(name); } extra() { return 1; }" + body);
}

void test_refusals() {
    heir = heir_with("bind() { return #'extra; }");
    expect_error(catch(heir->replace("/test/replace_program")), "has to be inherited");
    expect_error(catch(heir->replace(file_name(heir))), "has to be inherited");
    heir->bind();
    expect_error(catch(heir->replace(base)), "Cannot shedule replace_program after binding lambda closures");
}

void test_scheduling_changes_nothing_yet() {
    heir = heir_with("");
    heir->set(9);
    heir->replace(inherit_list(heir)[1]);
    heir->replace(base[1..] + ".c");
    expect(heir->extra(), 1);
    swap(heir);
}

void test_the_last_choice_holds_and_keeps_its_variables() {
    expect(({ heir->query(), heir->extra(), function_exists("in_front", heir) }), ({ 9, 0, 0 }));
}

void test_closures_made_while_it_is_pending() {
    heir = heir_with("make() { return ({ #'query, #'kept, lambda(0, ({ #'+, ({ #'query }), ({ #'kept }) }))," +
                     "#'extra, #'own, #'dropped, lambda(0, ({ #'extra })) }); }");
    heir->replace(base);
    made = heir->make();
    errors = ({});
    set_hook("runtime_error", #'note_error);
}

void test_they_follow_their_function_or_fail() {
    heir->set(4);
    expect(({ funcall(made[0]), funcall(made[1]), funcall(made[2]) }), ({ 4, 4, 8 }));
    expect_error(catch(funcall(made[3])), "Undefined function");
    expect_error(catch(funcall(made[4])), "Variable not inherited");
    expect_error(catch(funcall(made[5])), "Variable not inherited");
    expect_error(catch(funcall(made[6])), "Undefined function");
    expect(errors, ({ "Cannot adjust lambda closure after replace_program()\n" }));
    expect_true(sprintf("%O", made));
}

void test_a_successor_with_virtual_variables() {
    string root, front;
    root = write_source(0, "int shared; set(n) { shared = n; }");
    front = write_source(0, "virtual inherit \"" + root + "\"; int first = 1;");
    base = write_source(0, "virtual inherit \"" + root + "\"; int second = 2; both() { return ({ shared, second }); }");
    heir = load_source("inherit \"" + front + "\"; inherit \"" + base + "\"; replace(name) { replace_program(name); }");
    heir->set(7);
    heir->replace(base);
}

void test_finds_them_again() {
    expect(function_exists("replace", heir), 0);
    expect(heir->both(), ({ 7, 2 }));
}

void test_an_object_destructed_while_it_is_pending_leaves_nothing() {
    heir = heir_with("make() { return lambda(0, ({ #'query })); }");
    heir->replace(base);
    made = ({ heir->make() });
    destruct(heir);
    expect_error(catch(funcall(made[0])), "has been destructed");
}
