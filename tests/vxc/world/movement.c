#include <test.h>
#include <puppets.h>

void test_those_who_meet_offer_each_other_actions() {
    object cave, ann;
    cave = creature("cave");
    creature("bob", cave);
    thing("rock", cave);
    ann = creature("ann");
    expect(this_player(), ann);
    ann->move(cave);
    expect(calls(), "cave.init(ann) rock.init(ann) ann.init(bob) bob.init(ann) ann.init(cave)");
    expect(this_player(), ann);
    expect(first_inventory(cave), ann);
    expect(next_inventory(ann)->query_real_name(), "rock");
    expect(environment(file_name(ann)), cave);
    expect(environment("/not/loaded"), 0);
    expect(first_inventory(ann), 0);
}

void test_refused_moves() {
    object bag, purse, ghost;
    bag = thing("bag");
    purse = thing("purse", bag);
    expect_error(catch(bag->move(bag)), "Can't move object inside itself.");
    expect_error(catch(bag->move(purse)), "Can't move object inside itself.");
    ghost = thing("ghost");
    ghost->act(#'shadow, ({ load_source("int unused;\n"), 1 }));
    expect_error(catch(ghost->move(bag)), "Can't move an object that is shadowing.");
#ifndef COMPAT_FLAG
    expect_error(catch(move_object(purse, thing("hall"))), "Illegal to move other object than this_object()");
#endif
    expect_error(catch(purse->move(write_source(0, "create() { destruct(previous_object()); } reset() { create(); }\n"))),
                 "move_object failed");
}

void test_light_travels_with_its_source() {
    object hall, cellar, ann, torch;
    hall = thing("hall");
    cellar = thing("cellar");
    ann = thing("ann", hall);
    torch = thing("torch", ann);
    hall->act(#'set_light, ({ 2 }));
    expect(torch->act(#'set_light, ({ 1 })), 3);
    ann->move(cellar);
    expect(hall->act(#'set_light, ({ 0 })), 2);
    expect(cellar->act(#'set_light, ({ 0 })), 1);
    destruct(torch);
    expect(cellar->act(#'set_light, ({ 0 })), 0);
}

void test_an_init_that_moves_or_destructs_the_newcomer_ends_the_round() {
    object hall, trap, ann;
    hall = thing("hall");
    thing("rock", hall);
    trap = thing("trap", hall);
    ann = creature("ann");
    trap->on("init", moves(ann, thing("pit")));
    ann->move(hall);
    expect(calls(), "hall.init(ann) trap.init(ann) pit.init(ann)");
    trap->on("init", destructs(ann));
    ann->move(hall);
    expect(calls(), "hall.init(ann) trap.init(ann)");
    expect(this_player(), 0);
}

void test_an_init_that_moves_or_destructs_a_neighbour() {
    object hall, yard, rock, trap, ann;
    hall = thing("hall");
    yard = thing("yard");
    thing("tree", yard);
    thing("chair", hall);
    rock = thing("rock", hall);
    trap = thing("trap", hall);
    ann = creature("ann");
    trap->on("init", moves(rock, yard));
    ann->move(hall);
    expect(calls(), "hall.init(ann) trap.init(ann) chair.init(ann)");

    trap->on("init", destructs(present("chair", hall)));
    expect_error(catch(ann->move(hall)), "An object was destructed at call of init()");
    expect(environment(ann), hall);
}

void test_present() {
    object hall, ann, old_torch, new_torch, coin;
    hall = thing("hall");
    old_torch = thing("torch", hall);
    new_torch = thing("torch", hall);
    ann = thing("ann", hall);
    coin = thing("coin", ann);
    expect(ann->act(#'present, ({ "torch 2" })), old_torch);
    expect(calls(), "coin.id(torch) hall.id(torch 2) ann.id(torch) torch.id(torch) torch.id(torch)");
    expect(ann->act(#'present, ({ "coin" })), coin);
    expect(ann->act(#'present, ({ "hall" })), hall);
    expect(present("torch 0", hall), new_torch);
    expect(present("torch 3", hall), 0);
    expect(present("torch 99999999999", hall), 0);
    expect(present("torch2", hall), 0);
    expect(present("coin", hall), 0);

    expect(ann->act(#'present, ({ old_torch })), old_torch);
    expect(old_torch->act(#'present, ({ coin })), 0);
    expect(present(coin, ann), coin);
    expect(present(hall), 0);
}

void test_present_survives_ids_that_rearrange_the_inventory() {
    object hall, key, upper, lower;
    hall = thing("hall");
    key = thing("key", hall);
    lower = thing("lower", hall);
    upper = thing("upper", hall);
    // Each puts itself first again, and so the other behind it.
    upper->on("id", moves(upper, hall));
    lower->on("id", moves(lower, hall));
    expect(present("key", hall), key);
    lower->on("id", destructs(lower));
    expect(present("key", hall), 0);
}
