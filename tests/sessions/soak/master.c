// The master of soak_test.py: the usual one, but users are players and outlive the room that they are in.
inherit "/secure/master";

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

// Destructs all that the players have made, but for the one who asks.
void clear_world() {
    object ob, *all;
    int i;
    all = ({});
    for (ob = debug_info(2, 0); ob; ob = debug_info(2, ob))
        all += ({ ob });
    for (i = 0; i < sizeof(all); i++)
        if (all[i] && all[i] != this_player() && is_made_by_players(file_name(all[i])))
            destruct(all[i]);
    printf("users: %d\n", sizeof(users()));
}
