// options: -E10000000
#include <test.h>

object thing() {
    if (!find_object("/scratch/thing"))
        write_source("/scratch/thing",
            "mixed kept;\n" +
            "keep(value) { kept = value; }\n" +
            "enter(where) { move_object(this_object(), where); return this_object(); }\n" +
            "cover(ob) { shadow(ob, 1); return this_object(); }\n" +
            "shine() { return set_light(1); }\n" +
            "live() { enable_commands(); set_living_name(\"thing\"); set_heart_beat(1); }\n" +
            "die() { enable_commands(); kept = \"still here\"; destruct(this_object()); return ({ kept, this_player() }); }\n");
    return clone_object("/scratch/thing");
}

void test_an_object_leaves_the_world_at_once() {
    object room, ob, *list;
    string name;
    room = thing();
    ob = thing()->enter(room);
    ob->shine();
    ob->live();
    name = file_name(ob);
    list = ({ ob });
    destruct(ob);
    expect(({ ob, list[0], find_object(name), find_living("thing"), first_inventory(room) }), ({ 0, 0, 0, 0, 0 }));
    expect(heart_beat_info(), ({}));
    expect(room->shine(), 1);
}

void test_its_code_runs_on_with_its_variables() { expect(load_source("f(ob) { return ob->die(); }")->f(thing()), ({ "still here", 0 })); }

void test_objects_that_hold_each_other_are_freed_without_the_collector() {
    object a, b;
    a = thing();
    b = thing();
    a->keep(({ b }));
    b->keep(([ a: a ]));
    destruct(a);
    destruct(b);
    expect(a || b, 0);
}

void test_the_answers_of_the_master() {
    object ob;
    ob = thing();
    thing()->enter(ob);
    set_hook("prepare_destruct", lambda(0, 1));
    destruct(ob);
    set_hook("prepare_destruct", lambda(0, "not %s%n this\n"));
    expect(catch(destruct(ob)), "*not %s%n this\n");
    set_hook("prepare_destruct", lambda(0, ({ #'raise_error, "broken\n" })));
    expect_error(catch(destruct(ob)), "No prepare_destruct");
    set_hook("prepare_destruct", lambda(0, 0));
    expect_error(catch(destruct(ob)), "Master failed to clean inventory in prepare_destruct");
    expect_true(ob && first_inventory(ob));
}

void test_shadows_go_with_the_object_at_the_bottom_only() {
    object bottom, middle, top;
    bottom = thing();
    middle = thing()->cover(bottom);
    top = thing()->cover(bottom);
    destruct(middle);
    expect(shadow(bottom, 0), top);
    middle = thing()->cover(bottom);
    destruct(bottom);
    expect(({ bottom, middle, top }), ({ 0, 0, 0 }));
}

closure meddling;

int meddle(object ob) {
    set_hook("prepare_destruct", 0);
    funcall(meddling, ob);
    return 0;
}

void destruct_with_meddling(object ob, closure action) {
    meddling = action;
    set_hook("prepare_destruct", #'meddle);
    destruct(ob);
    expect(ob, 0);
}

object late_shadow;
void add_shadow(object ob) { late_shadow = thing()->cover(ob); }

void test_the_master_may_do_anything_to_the_object_first() {
    destruct_with_meddling(thing(), #'destruct);
    destruct_with_meddling(load_source("mixed kept = ({ 1 });"), #'swap);
    destruct_with_meddling(thing(), lambda(({ 'ob }), ({ #'rename_object, 'ob, "/scratch/renamed" })));
    expect(find_object("/scratch/renamed"), 0);
    destruct_with_meddling(thing(), #'add_shadow);
    expect(catch(late_shadow->cover(thing())), 0);
}

/// The `count` objects from `newest` on, as the list of all objects links them.
object *listed_from(object newest, int count) {
    object *listed;
    int i;
    listed = allocate(count);
    listed[0] = newest;
    for (i = 1; i < count; i++)
        listed[i] = debug_info(2, listed[i - 1]);
    return listed;
}

void test_the_list_and_the_names_of_all_objects_hold_whatever_leaves_them() {
    object *made, *left, older, *found;
    string *names;
    int i;
    made = allocate(2000);
    names = allocate(2000);
    for (i = 0; i < 2000; i++)
        names[i] = file_name(made[i] = thing());
    older = debug_info(2, made[0]);
    for (i = 0; i < 2000; i += 3)
        destruct(made[i]);
    for (i = 1; i < 1000; i += 3)
        destruct(made[i]);
    for (i = 1999; i >= 1000; i -= 3)
        destruct(made[i]);
    destruct(made[1997]);
    left = ({});
    for (i = 1999; i >= 0; i--)
        if (made[i])
            left += ({ made[i] });
    expect(sizeof(left), 665);
    expect(listed_from(left[0], sizeof(left)), left);
    expect(debug_info(2, left[<1]), older);
    found = ({});
    for (i = 1999; i >= 0; i--)
        if (find_object(names[i]))
            found += ({ find_object(names[i]) });
    expect(found, left);
    for (i = 0; i < sizeof(left); i++)
        destruct(left[i]);
}
