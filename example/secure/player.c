// The body of a connected user, and the commands that everybody has.

#include <world.h>

inherit "/secure/login";
inherit "/secure/tools";

private string last_room;
// For each thing carried, its file and what it keeps: ({ ({ "/obj/coins", 57 }), ... }).
private mixed *belongings;
// What could not be made again when the player came in, kept for the next time.
private static mixed *unmade = ({});

int get() { return 0; }
string name() { return capitalize(query_real_name()); }

static mixed *belonging(object thing) { return ({ source_name(thing), thing->query_kept() }); }

static void save() {
    if (environment())
        last_room = source_name(environment());
    belongings = map_array(all_inventory(), #'belonging) + unmade;
    save_account();
}

// Each thing is made anew from its file, and so runs the code that the file has now. Whatever was saved may have been
// broken or removed since: then the answer is 0, and nothing is left half made. Files saved before things kept anything
// hold only the names.
static int restore_belonging(mixed kept) {
    object thing;
    if (stringp(kept))
        kept = ({ kept, 0 });
    if (!pointerp(kept) || sizeof(kept) != 2 || catch(thing = clone_object(kept[0])) || !thing)
        return 0;
    if (catch(thing->restore_kept(kept[1]), thing->move(this_object()))) {
        if (thing)
            destruct(thing);
        return 0;
    }
    return 1;
}

static void restore_surroundings() {
    int i;
    // The last one in comes first in an inventory, so the order stays as it was.
    for (i = sizeof(belongings) - 1; i >= 0; i--)
        if (!restore_belonging(belongings[i]))
            unmade += ({ belongings[i] });
    if (sizeof(unmade))
        write("Some of what you carried cannot be made now. It is kept for when it can.\n");
    if (!last_room || catch(move(last_room)))
        move(START_ROOM);
}

static void enter_game() {
    string *verbs;
    int i;

    describe(name(), name() + " is a visitor, like you.");
    answer_to(({ query_real_name() }));
    enable_commands();
    set_living_name(query_real_name());
    // The driver's own commands, such as "status", are for wizards.
    set_is_wizard(this_object(), is_administrator());

    verbs = ({ "look", "inventory", "get", "drop", "say", "who", "help", "quit" });
    if (is_administrator())
        verbs += tool_verbs();
    for (i = 0; i < sizeof(verbs); i++)
        add_action("do_" + verbs[i], verbs[i]);

    restore_surroundings();
    say(name() + " arrives.\n");
    write("Type \"help\" to see what you can do.\n\n" + environment()->long());
}

// For "quit", a hang-up and the shutdown alike.
void leave_game() {
    if (living(this_object())) {
        say(name() + " leaves the game.\n");
        save();
    }
    destruct(this_object());
}

// An action answers 1 when it has taken the command. After a 0 the next is tried, and last notify_fail's text shown.
static int refuse(string why) {
    notify_fail(why + "\n");
    return 0;
}

static int do_look(string what) {
    object thing;
    if (what)
        sscanf(what, "at %s", what);
    thing = what ? present(what) : environment();
    if (!thing)
        return refuse("You see nothing of the kind.");
    write(thing->long());
    return 1;
}

static int do_inventory() {
    write("You carry " + (first_inventory() ? implode(map_objects(all_inventory(), "short"), ", ") : "nothing") + ".\n");
    return 1;
}

static int do_get(string what) {
    object thing;
    if (!what || !(thing = present(what, environment())))
        return refuse("Get what?");
    if (!thing->get())
        return refuse("You cannot take that.");
    thing->move(this_object());
    write("You take " + thing->short() + ".\n");
    say(name() + " takes " + thing->short() + ".\n");
    save();
    return 1;
}

static int do_drop(string what) {
    object thing;
    if (!what || !(thing = present(what, this_object())))
        return refuse("Drop what?");
    thing->move(environment());
    write("You drop " + thing->short() + ".\n");
    say(name() + " drops " + thing->short() + ".\n");
    save();
    return 1;
}

static int do_say(string words) {
    // A control character could give orders to the listeners' terminals.
    if (!words || sizeof(regexp(({ words }), "[^ -~]")))
        return refuse("Say what?");
    write("You say: " + words + "\n");
    say(name() + " says: " + words + "\n");
    return 1;
}

static int do_who() {
    write("Here now: " + implode(map_objects(filter_array(users(), #'living), "name"), ", ") + ".\n");
    return 1;
}

static int do_help(string topic) {
    if (topic && is_administrator()) {
        help_with_tools(topic);
        return 1;
    }
    write("look [at THING], get THING, drop THING, inventory, say WORDS, who, quit\n"
          "north, south, east, west, up, down (or their first letters)\n");
    if (is_administrator())
        help_with_tools(0);
    return 1;
}

static int do_quit() {
    write("Goodbye.\n");
    leave_game();
    return 1;
}
