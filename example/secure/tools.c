// The administrator's commands. File names count from the top of the world, with or without the first slash.

static string *tool_verbs() { return ({ "ls", "cat", "ed", "update", "clone", "shutdown" }); }

static int needs_file() {
    notify_fail("Usage: " + query_verb() + " FILE\n");
    return 0;
}

static int do_ls(string directory) {
    string *names;
    names = get_dir((directory || "") + "/.");
    write(sizeof(names) ? sprintf("%-78#s\n", implode(names, "\n")) : "Nothing there.\n");
    return 1;
}

static int do_cat(string file) {
    if (!file)
        return needs_file();
    if (!cat(file))
        write("There is no such file, or you may not read it.\n");
    return 1;
}

static int do_ed(string file) {
    if (!file)
        return needs_file();
    ed(file);
    return 1;
}

// Compiles a file anew. Whoever was in the old object is put into the new one.
static int do_update(string file) {
    object old, *people;
    if (!file)
        return needs_file();
    people = ({});
    if (old = find_object(file)) {
        people = filter_array(all_inventory(old), #'interactive);
        destruct(old);
    }
    map_objects(people, "move", load_object(file));
    write("Updated.\n");
    return 1;
}

static int do_clone(string file) {
    object thing;
    if (!file)
        return needs_file();
    thing = clone_object(file);
    thing->move(thing->get() ? this_object() : environment());
    write("You conjure up " + thing->short() + ".\n");
    return 1;
}

static int do_shutdown() {
    shutdown();
    return 1;
}
