// The master of soak_test.py: the usual one, but users are players and outlive the room that they are in.
inherit "/secure/master";

#define CLEARED_AT_ONCE 200

object connect() { return clone_object("/soak/player"); }
void disconnect(object user) { call_out("bury", 0, user); }

void bury(object body) {
    if (body)
        destruct(body);
}

prepare_destruct(object ob) {
    map_objects(filter_array(all_inventory(ob), #'interactive), "move", "/room/start");
    return ::prepare_destruct(ob);
}

static int is_made_by_players(string name) {
    return strstr(name, "scratch/") >= 0 || strstr(name, "soak/") >= 0 && strstr(name, "master") < 0;
}

// Destructs some of what the players have made, sparing the one who asks, and says when nothing was left.
void clear_world() {
    object ob, *found;
    found = ({});
    for (ob = debug_info(2, 0); ob && sizeof(found) < CLEARED_AT_ONCE; ob = debug_info(2, ob))
        if (ob != this_player() && ob != previous_object() && is_made_by_players(file_name(ob)))
            found += ({ ob });
    if (!sizeof(found))
        write("The world is empty.\n");
    for (found += ({ previous_object() }); sizeof(found); found = found[1..])
        if (found[0])
            destruct(found[0]);
}
