#include <test.h>
#include <puppets.h>

object hall, ann, lever;

// Ann is the command giver, and stands beside a lever.
void set_scene() {
    hall = thing("hall");
    lever = thing("lever", hall);
    ann = creature("ann", hall);
}

void offer(object definer, mixed *arguments) { definer->act(#'add_action, arguments); }
int obey(string line) { return ann->act(#'command, ({ line })); }

void test_how_lines_match_and_what_the_function_gets() {
    mixed *cases;
    int i;
    cases = ({
        // verb, flag, line, the call
        "pull", 0, "pull", "lever.first()",
        "pull", 0, "pull  it  ", "lever.first( it)",
        "pull", 0, "pulley", "",
        "pull", 0, "   ", "",
        "l", 1, "look at me", "lever.first(at me)",
        "'", 2, "'hello there", "lever.first(hello there)",
        "", 1, "any thing", "lever.first(thing)",
        "north", 0, "n", "lever.first()",
        "north", 0, "n now", "",
        "statusbar", 0, "statusbar on", "lever.first(on)",
    });
    for (i = 0; i < sizeof(cases); i += 4) {
        set_scene();
        offer(lever->on("first", 1), ({ "first", cases[i], cases[i + 1] }));
        expect(obey(cases[i + 2]) > 1000, strlen(cases[i + 3]) > 0);
        expect(calls(), cases[i + 3]);
    }
}

void test_older_actions_get_their_turn_until_one_answers() {
    set_scene();
    offer(hall, ({ "first", "pull" }));
    offer(lever, ({ "second", "pu", 1 }));
    offer(lever, ({ "first", "pull" }));
    expect(obey("pull"), 0);
    expect(calls(), "lever.first() lever.second() hall.first()");
    lever->on("second", lambda(0, ({ #',, ({ #'note_call, "verb", "is", ({ #'query_verb }) }), "taken" })));
    expect_true(obey("pull"));
    expect(calls(), "lever.first() lever.second() verb.is(pull)");
    expect(query_verb(), 0);
}

void test_verbs_that_come_later() {
    set_scene();
    expect_error(catch(lever->act(#'add_verb, ({ "pull" }))), "No add_action().");
    offer(lever, ({ "first" }));
    expect_error(catch(obey("pull")), "An 'action' had an undefined verb.");
    expect(obey("pull"), 0);
    lever->act(#'add_xverb, ({ "pu" }));
    expect_error(catch(lever->act(#'add_verb, ({ "pull" }))), "Tried to set verb again.");
    obey("pull");
    expect(calls(), "lever.first(ll)");
}

void test_refusals() {
    set_scene();
    expect_error(catch(offer(thing("far"), ({ "first", "x" }))), "add_action from object that was not present.");
    expect_error(catch(offer(lever, ({ "::first", "x" }))), "Illegal function name: ::first");
    expect_error(catch(offer(lever, ({ "first", 1 }))), "Bad argument 2 to add_action()");
    expect_error(catch(obey(sprintf("%1000s", "x"))), "Too long command.");
#ifdef COMPAT_FLAG
    expect_error(catch(offer(lever, ({ "exit", "x" }))), "Illegal to define a command to the exit() function.");
    offer(lever->on("first", 1), ({ "first", "pull" }));
    expect_true(command("pull", ann));
#else
    expect_error(catch(command("pull", ann)), "Too many arguments to command()");
#endif
    // Two objects that are nowhere are not together.
    creature("lost");
    expect_error(catch(offer(thing("far"), ({ "first", "x" }))), "not present");
}

void test_a_shadow_adds_actions_for_its_victim_if_the_master_agrees() {
    object ghost;
    set_scene();
    ghost = load_source("haunt(ob) { shadow(ob, 1); } offer(function) { add_action(function, \"pull\"); }\n");
    ghost->haunt(lever);
    set_hook("privilege_violation", lambda(0, 0));
    ghost->offer("first");
    ghost->offer("unknown_to_the_lever");
    expect(query_actions(ann, lever), ({ "pull", "unknown_to_the_lever" }));
    expect_true(obey("pull"));
}

void test_query_actions() {
    set_scene();
    offer(hall, ({ "first", "go" }));
    offer(lever, ({ "second", "p", 1 }));
    expect(query_actions(ann), ({ "p", "go" }));
    expect(query_actions(ann, 3), ({ "p", 1, "go", 0 }));
    expect(query_actions(ann, 8 | 16 | 32), ({ lever, "second", hall, "first", 0, 0 }));
    expect(query_actions(ann, "p"), ({ 1, 1, lever, "second" }));
    expect(query_actions(ann, "no" + ann->query_real_name()), 0);
    expect(query_actions(ann, hall), ({ "go", "first" }));
}

void test_actions_end_when_the_two_part() {
    object coin, bell;
    set_scene();
    coin = thing("coin", ann);
    bell = thing("bell", hall);
    offer(hall, ({ "first", "hall" }));
    offer(lever, ({ "first", "lever" }));
    offer(bell, ({ "first", "bell" }));
    offer(coin, ({ "first", "coin" }));
    offer(ann, ({ "first", "ann" }));
    destruct(bell);
    lever->move(thing("yard"));
    expect(query_actions(ann), ({ "ann", "coin", "hall" }));
    ann->move(thing("cellar"));
    expect(query_actions(ann), ({ "ann", "coin" }));
    coin->move(hall);
    expect(query_actions(ann), ({ "ann" }));
}

// Three actions match, and the newest does `mischief`. Returns the calls of actions that followed.
string after_mischief(closure mischief) {
    offer(ann, ({ "second", "pull" }));
    offer(hall, ({ "second", "pull" }));
    offer(lever->on("first", mischief), ({ "first", "pull" }));
    catch(obey("pull"));
    journal = regexp(journal, "second");
    return calls();
}

void test_an_action_may_do_anything_to_the_others() {
    set_scene();
    expect(after_mischief(moves(ann, thing("yard"))), "ann.second()");
    set_scene();
    expect(after_mischief(destructs(lever)), "hall.second() ann.second()");
    set_scene();
    expect(after_mischief(destructs(ann)), "");
    expect(this_player(), 0);
    set_scene();
    expect(after_mischief(fails()), "");
    expect(query_actions(ann, 2), ({ 0, 0, 0 }));
    expect(query_verb(), 0);
    set_scene();
    expect(after_mischief(lambda(0, ({ #'obey, "pull" }))), "");
    expect(query_actions(ann, 2), ({ 0, 0, 0 }));
}

int give_inner_command() {
    lever->on("first", 0);
    return obey("pull");
}

void test_commands_nest() {
    set_scene();
    expect(after_mischief(#'give_inner_command), "hall.second() ann.second() hall.second() ann.second()");
}

void test_modify_command_comes_before_the_actions() {
    object user, filter;
    user = this_player();
    lever = thing("lever", user);
    offer(lever->on("first", 1), ({ "first", "pull" }));
    filter = thing("filter");
    user = load_source("obey(user, filter, line) { set_this_object(user); set_modify_command(filter); "
                       + "return command(line); }\n");
    expect_true(user->obey(this_player(), filter->on("modify_command", "pull hard"), "n"));
    expect(calls(), "filter.modify_command(n) lever.first(hard)");
    expect_true(user->obey(this_player(), filter->on("modify_command", 1), "pull"));
    expect(calls(), "filter.modify_command(pull)");
    expect_true(user->obey(this_player(), filter->on("modify_command", destructs(filter)), "pull"));
    expect(calls(), "filter.modify_command(pull) lever.first()");
    destruct(lever);
}
