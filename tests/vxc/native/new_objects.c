#include <test.h>

mixed answer;
mixed creator_file() { return answer; }

// The user id and the effective one of an object for which creator_file gives that answer.
mixed *ids_for(mixed value) {
    object ob;
    answer = value;
    set_hook("creator_file", #'creator_file);
    ob = clone_object("/room/start");
    return ({ getuid(ob), geteuid(ob) });
}

void test_the_answers_of_creator_file() {
    seteuid("acting");
    expect(ids_for("ann"), ({ "ann", 0 }));
    expect(ids_for("root"), ({ "acting", "acting" }));
    expect(ids_for("backbone"), ({ "acting", "acting" }));
    expect(ids_for(({ "ann", "bob" })), ({ "ann", "bob" }));
    expect(ids_for(({ "ann", 1 })), ({ "ann", 0 }));
    expect_error(catch(ids_for(1)), "Illegal object to load.");
    expect_error(catch(ids_for(({ "ann" }))), "Illegal object to load.");
}

void test_no_objects_are_made_without_an_effective_user() {
    string name;
    name = write_source(0, "");
    seteuid(0);
    expect_error(catch(name->f()), "Can't load objects when no effective user.");
    expect_error(catch(clone_object("/room/start")), "Illegal to call clone_object() with effective user 0");
    seteuid("root");
}

void test_a_clone_starts_with_the_initialized_variables_of_its_blueprint() {
    string name;
    name = write_source(0, "mixed given = 1, plain; set(v) { given = plain = v; } get() { return ({ given, plain }); }");
    name->set("changed");
    expect(clone_object(name)->get(), ({ "changed", 0 }));
}
