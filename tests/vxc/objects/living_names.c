#include <test.h>
#include <puppets.h>

object named(string name) {
    object ob;
    ob = creature(name);
    ob->act(#'set_living_name, ({ name }));
    return ob;
}

void test_the_last_named_is_found_first_and_a_find_brings_its_object_forward() {
    object older, newer;
    older = named("zed");
    newer = named("zed");
    expect(find_living("zed"), newer);
    newer->act(#'disable_commands);
    expect(find_living("zed"), older);
    newer->act(#'enable_commands);
    expect(find_living("zed"), older);
    older->act(#'set_living_name, ({ "ygg" }));
    expect(({ find_living("zed"), find_living("ygg") }), ({ newer, older }));
}

void test_only_who_was_connected_is_a_player() {
    named("zed");
    expect(find_player("zed"), 0);
    funcall(bind_lambda(#'set_living_name, this_interactive()), "tester");
    expect(find_player("tester"), this_interactive());
    expect(find_living("nobody by that name"), 0);
}
