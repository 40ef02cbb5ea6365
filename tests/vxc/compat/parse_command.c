#include <test.h>
#include <puppets.h>

object hall, red_apple, green_apple, bag, knife;

closure is(string text) { return lambda(({ 'asked }), ({ #'==, 'asked, text })); }

void set_scene() {
    hall = thing("hall");
    bag = thing("bag", hall)->on("plural_id", is("luggage"));
    green_apple = thing("apple", bag)->on("id", is("green apple"))->on("short", "A shiny Apple");
    red_apple = thing("apple", hall)->on("adjectiv_id", is("red"));
    knife = thing("knife", hall);
}

// What the lvalues hold after a match, or 0.
mixed parse(string command, string pattern) {
    mixed a, b, c;
    calls();
    return parse_command(command, hall, pattern, a, b, c) && ({ a, b, c });
}

void expect_rows(mixed *rows) {
    int i;
    for (i = 0; i < sizeof(rows); i += 3)
        expect(({ rows[i], parse(rows[i], rows[i + 1]) }), ({ rows[i], rows[i + 2] }));
}

void test_words_and_numbers() {
    set_scene();
    expect_rows(({
        " LOOK\tat  Me", "'look' [At] %w", ({ "Me", 0, 0 }),
        "view", "'see' / 'view' / 'look' [at] %w", ({ "", 0, 0 }),
        "look me over", "'look' %w", 0,
        "say A   b", "'say' %s", ({ "A b", 0, 0 }),
        "a b at c d", "%s 'to' / 'at' %s", ({ "a b", "c d", 0 }),
        "twentynine an 12th", "%d %d %d", ({ 29, 1, 12 }),
        "0", "%d", 0,
        "5 x", "%d / %w %w", ({ 5, "x", 0 }),
        "five5 x", "%d / %w %w", ({ 0, "five5", "x" }),
        "a b", "'a' /  'b'", 0,
        "x", "'a'  / 'x'", ({ 0, 0, 0 }),
        "Behind", "%p", ({ "behind", 0, 0 }),
        "over", "%p", 0,
        "x", "word ends the pattern", ({ "x", 0, 0 }),
    }));
    expect_error(catch(parse("@x", "%s")), "Unsupported @ construct.");
}

void test_objects() {
    mixed *some;
    set_scene();
    expect_rows(({
        "put the knife in Bag", "'put' %o %p %o", ({ knife, "in", bag }),
        "apple", "%o", ({ 0, 0, 0 }),
        "green apple", "%o", ({ green_apple, 0, 0 }),
        "three apples", "%i", ({ ({ 3, red_apple, green_apple }), 0, 0 }),
        "twentynineth of the knives", "%i", ({ ({ -29, knife }), 0, 0 }),
        "luggage", "%i", ({ ({ 0, bag }), 0, 0 }),
        "red one", "%i", ({ ({ 1, red_apple }), 0, 0 }),
        "all green ones", "%i", ({ ({ 0, green_apple }), 0, 0 }),
        "two knife pear", "%i", 0,
        "cut it up with knife", "%s 'with' %o", ({ "cut it up", knife, 0 }),
        "hit with force with knife", "%s 'with' %o", ({ "hit with force", knife, 0 }),
        "look closely at the knife", "%s [at] %o", ({ "look closely", knife, 0 }),
        "cut with knife now", "%s 'with' %o", 0,
    }));
    some = parse("some apples", "%i")[0];
    expect_true(some[0] >= 2 && some[0] <= 7);
}

void test_all_falls_back_on_the_surroundings_of_the_command_giver() {
    mixed found;
    object ann;
    set_scene();
    ann = creature("ann", hall);
    expect(parse_command("all", ({}), "%i", found), 1);
    expect(found, ({ 0, ann, knife, red_apple, green_apple, bag }));
}

void test_players_and_the_callers_own_prepositions() {
    mixed list, player;
    load_source("name(user) { set_this_object(user); set_living_name(\"tester\"); }\n")->name(this_player());
    list = ({ "under", 5, "over" });
    expect(parse_command("over Tester", ({}), "%p %l", list, player), 1);
    expect(({ list, player }), ({ ({ "over", 5, "under" }), this_player() }));
}

int id_after_a_parse(string text) {
    object found;
    return parse_command("knife", ({ knife }), "%o", found) && found == knife && text == "sack";
}

void test_applies_that_parse_fail_or_destruct() {
    set_scene();
    bag->on("id", #'id_after_a_parse);
    expect(parse("sack and knife", "%o %w %o"), ({ bag, "and", knife }));
    red_apple->on("id", destructs(red_apple));
    expect(parse("apple", "%o"), ({ green_apple, 0, 0 }));
    knife->on("id", fails());
    expect_error(catch(parse("apple", "%i")), "on purpose");
}

int parsing_ticks(string word, object *things) {
    int before;
    mixed found;
    before = get_eval_cost();
    parse_command("take " + word, things, "'take' %o", found);
    return before - get_eval_cost();
}

void test_longer_words_cost_more_ticks() {
    object *stones;
    int i;
    stones = allocate(100);
    for (i = 0; i < sizeof(stones); i++)
        stones[i] = thing("stone");
    // The same calls of id, on a longer text: only the comparisons of the text cost more.
    // A first parse leaves the lookup cache as each measured parse leaves it, so that
    // both start alike and their misses are equal wherever the names were allocated.
    parsing_ticks("p", stones);
    expect(parsing_ticks(sprintf("%'p'1000s", ""), stones) - parsing_ticks("p", stones), 7);
}
