// A place. Its exits are commands, which it offers to everybody who comes in.

inherit "/std/thing";

private static mapping exits;

static void add_exit(string direction, string room) { exits = (exits || ([])) + ([ direction: room ]); }

int get() { return 0; }

string *directions() { return sort_array(m_indices(exits || ([])), #'>); }

string long() {
    string text;
    object *others;
    text = short() + "\n" + ::long() + "Exits: " + implode(directions(), ", ") + ".\n";
    others = all_inventory() - ({ this_player() });
    if (sizeof(others))
        text += "Here: " + implode(map_objects(others, "short"), ", ") + ".\n";
    return text;
}

// The driver calls this when somebody living comes in, with that somebody as this_player().
void init() {
    string *ways;
    int i;
    ways = directions();
    for (i = 0; i < sizeof(ways); i++)
        add_action("walk", ways[i]);
}

int walk() {
    object next;
    next = load_object(exits[query_verb()]);
    say(this_player()->short() + " goes " + query_verb() + ".\n");
    this_player()->move(next);
    say(this_player()->short() + " arrives.\n");
    write(next->long());
    return 1;
}
