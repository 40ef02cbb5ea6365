#include <test.h>
#include <puppets.h>

object hall, ann, bag, coin;

// Everybody agrees to everything, and the coin lies in the hall.
void set_scene() {
    hall = thing("hall");
    bag = thing("bag", hall)->on("can_put_and_get", "yes")->on("add_weight", 1);
    coin = thing("coin", hall)->on("query_weight", 2)->on("get", 1);
    ann = creature("ann", hall)->on("add_weight", 1);
}

string transfer_to(object place) {
    int result;
    calls();
    result = transfer(coin, place);
    journal -= regexp(journal, "init");
    return result + ": " + calls();
}

void test_the_questions_and_the_weights() {
    set_scene();
    expect(transfer_to(ann), "0: coin.query_weight() coin.get() ann.add_weight(2)");
    expect(transfer_to(bag), "0: coin.query_weight() coin.drop() coin.prevent_insert() bag.can_put_and_get() "
                             + "bag.add_weight(2) ann.add_weight(-2)");
    expect(transfer_to(hall), "0: coin.query_weight() bag.can_put_and_get() bag.add_weight(-2)");
    coin->on("query_weight", "light");
    expect(transfer_to(ann), "0: coin.query_weight() coin.get()");
    expect(environment(coin), ann);
}

// The result when the coin goes from one named puppet to another, and a third has that answer.
int refusal(string from, string to, string who, string function, mixed answer) {
    mapping cast;
    int result;
    set_scene();
    cast = ([ "hall": hall, "ann": ann, "bag": bag, "coin": coin ]);
    coin->move(cast[from]);
    cast[who]->on(function, answer == "destructs" ? destructs(cast[who]) : answer);
    result = transfer(coin, cast[to]);
    if (coin)
        expect(environment(coin), cast[from]);
    return result;
}

void test_refusals() {
    expect(refusal("hall", "ann", "ann", "add_weight", 0), 1);
    expect(refusal("hall", "bag", "bag", "add_weight", "destructs"), 1);
    expect(refusal("ann", "hall", "coin", "drop", 1), 2);
    expect(refusal("ann", "hall", "coin", "drop", "destructs"), 2);
    expect(refusal("bag", "hall", "bag", "can_put_and_get", 0), 3);
    expect(refusal("hall", "bag", "coin", "query_weight", "destructs"), 3);
    expect(refusal("hall", "bag", "coin", "prevent_insert", 1), 4);
    expect(refusal("hall", "bag", "bag", "can_put_and_get", 0), 5);
    expect(refusal("hall", "bag", "coin", "prevent_insert", "destructs"), 5);
    expect(refusal("hall", "ann", "coin", "get", 0), 6);
}

void test_exit_is_told_of_whoever_has_actions() {
    object yard;
    set_scene();
    yard = thing("yard");
    hall->act(#'add_action, ({ "first", "go" }));
    move_object(ann, yard);
    expect(calls(), "hall.exit(ann) yard.init(ann)");

    yard->act(#'add_action, ({ "first", "go" }));
    yard->on("exit", moves(bag, ann));
    expect_error(catch(move_object(ann, bag)), "Can't move object inside itself.");
    yard->on("exit", destructs(hall));
    move_object(ann, hall);
    expect(environment(ann), yard);
}
