// A room whose telescope players can turn, and which remembers where it points when it is loaded
// again. The saved aim has to be read before the description is composed, because the text holds a
// copy of it; a new aim is therefore stored, saved and described in that order.
inherit "/std/room";

// Not static, and so kept: restore_data() reads it back from /data/room/dome.o, where save_data() put it.
string aim = "the moon";

static void describe_dome() {
    describe("The dome", "A brass telescope points through a slit in the roof. Somebody has left it aimed at " + aim +
                             ". You could \"aim\" it elsewhere.");
}

void create() {
    restore_data();
    describe_dome();
    add_exit("down", "/room/hall");
}

void init() {
    ::init();
    add_action("turn_telescope", "aim");
}

int turn_telescope(string words) {
    string target;
    // Takes at most 40 characters, all of them from space to tilde, so a target cannot bring line
    // breaks into the description.
    if (!words || sscanf(words, "telescope at %s", target) != 1 || strlen(target) > 40 ||
        sizeof(regexp(({ target }), "[^ -~]"))) {
        notify_fail("Aim the telescope at what? (aim telescope at venus)\n");
        return 0;
    }
    aim = target;
    save_data();
    describe_dome();
    write("The telescope creaks round to " + aim + ".\n");
    say(this_player()->name() + " turns the telescope to " + aim + ".\n");
    return 1;
}
