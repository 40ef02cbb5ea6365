#include <test.h>
#include <puppets.h>

object hall, red_apple, green_apple, bag, troll;

object named(string name, string *adjectives, object place) {
    return thing(name, place)->on("names", ({ name }))->on("adjectives", adjectives);
}

void set_scene() {
    hall = thing("hall");
    bag = named("bag of gold", ({ "very old" }), hall);
    green_apple = named("apple", ({ "green", "small" }), bag);
    red_apple = named("apple", ({ "red" }), hall);
    troll = named("troll", 0, hall);
    troll->act(#'enable_commands);
}

// What the lvalues hold after a match, or 0.
mixed parse(string command, string pattern) {
    mixed a, b, c;
    return parse_command(command, hall, pattern, a, b, c) && ({ a, b, c }) - ({ 0 });
}

void expect_rows(mixed *rows) {
    int i;
    for (i = 0; i < sizeof(rows); i += 3)
        expect(({ rows[i], parse(rows[i], rows[i + 1]) }), ({ rows[i], rows[i + 2] }));
}

void test_words_and_numbers() {
    set_scene();
    expect_rows(({
        "  look at me", "'look' [at] %w", ({ "me" }),
        "look me", "'see' / 'look' / 'view' [at] %W", ({ "me" }),
        "look me over", "'look' %w", 0,
        "look", "'look' %w", 0,
        "say a  b", "'say' %s", ({ "a  b" }),
        "say", "'say' %s", ({}),
        "a b to c to d", "%s 'to' %s", ({ "a b", "c to d" }),
        "12th twentynine twentyfirst", "%d %d %d", ({ 12, 29, -21 }),
        "nineth ninetieth nineteen", "%d %d %d", ({ -9, -90, 19 }),
        "twenty one", "%d", 0,
        "-1", "%d", 0,
        "x 5", "%d / %w %d", ({ "x", 5 }),
        "a b", "'a' /  'b'", ({}),
        "x", "'a'  / 'x'", 0,
        "a  b", "'a'  'b'", ({}),
        "a b", "'a'  'b'", 0,
    }));
}

void test_objects() {
    set_scene();
    troll->act(#'set_living_name, ({ "grunt" }));
    expect_rows(({
        "put apple in bag of gold", "'put' %o %p %o", ({ red_apple, "in", bag }),
        "small green apple", "%o", ({ green_apple }),
        "very old bag of gold", "%o", ({ bag }),
        "blue apple", "%o", 0,
        "second apple", "%i", ({ ({ -2, red_apple, green_apple }) }),
        "apple", "%i", ({ ({ 1, red_apple, green_apple }) }),
        "green apples", "%i", ({ ({ 0, green_apple }) }),
        "3 red apples", "%i", ({ ({ 3, red_apple }) }),
        "one apples", "%i", 0,
        "all", "%i", ({ ({ 0, troll, red_apple, bag, green_apple }) }),
        "all", "%l", ({ ({ 0, troll }) }),
        "grunt", "%l", ({ troll }),
        "apple", "%l", 0,
        "hit with force with troll", "%s 'with' %o", ({ "hit with force", troll }),
    }));
    set_hook("parse_command_id_list", lambda(0, quote(({ "thing" }))));
    set_hook("parse_command_adjectiv_id_list", lambda(0, quote(({ "the" }))));
    expect(parse("the green thing", "%o"), ({ green_apple }));
}

void test_plurals() {
    string *forms;
    int i;
    forms = ({ "ruby", "rubies", "knife", "knives", "glass", "glasses", "box", "boxes", "torch", "torches",
               "bush", "bushes", "moth", "moths", "tooth", "teeth", "woman", "women", "sheep", "sheep", "ox", "ox",
               "pot of tea", "pots of teas" });
    for (i = 0; i < sizeof(forms); i += 2)
        expect(({ forms[i], parse_command("two " + forms[i + 1], ({ named(forms[i], 0, 0) }), "%i") }),
               ({ forms[i], 1 }));
}

void test_the_callers_own_prepositions() {
    mixed *list;
    list = ({ "under", 5, "in front of" });
    expect(parse_command("in front of", ({}), "%p", list), 1);
    expect(list, ({ "in front of", 5, "under" }));
    expect(parse_command("in", ({}), "%p", list), 0);
}

string *names_after_a_parse() {
    string word;
    parse_command("inner apple", ({ green_apple }), "%w %o", word);
    return ({ word });
}

void test_applies_that_parse_fail_or_destruct() {
    mixed seven;
    set_scene();
    troll->on("names", #'names_after_a_parse);
    expect(parse("inner or red apple", "%o %w %o"), ({ troll, "or", red_apple }));
    red_apple->on("adjectives", destructs(red_apple));
    expect(parse("apple", "%o"), ({ green_apple }));
    bag->on("plurals", fails());
    expect_error(catch(parse("apple", "%i")), "on purpose");
    seven = 7;
    expect_error(catch(parse_command("apple", seven, "%i")), "Bad second argument to parse_command()");
}

void test_a_huge_search_runs_out_of_ticks() {
    string *words;
    words = explode(sprintf("%'a '5999s", ""), " ");
    expect_error(catch(parse_command(sprintf("%'z '5999s", ""), ({ thing("x")->on("names", words) }), "%s %o 'b'")),
                 "Too long evaluation");
}
