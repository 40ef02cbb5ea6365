// The administrator's commands. A file name counts from the top of the world when it begins with a slash, and from the
// directory that "cd" chose otherwise; "." and ".." are that directory and the one above it. The last part of a name
// may be a pattern, in which "*" stands for any text and "?" for one character: "update /room/*.c".

private static string directory = "/";

static string *tool_verbs() { return ({ "ls", "cd", "cat", "ed", "update", "clone", "shutdown" }); }

static string tool_help(string verb) {
    switch (verb) {
    case "ls":
        return "ls [NAME]: the files in a directory, or those that a pattern names. A directory ends in \"/\".";
    case "cd":
        return "cd [DIRECTORY]: where names that do not begin with \"/\" count from; \"/\" when none is given.";
    case "cat":
        return "cat NAME: shows a file (its first 50 lines).";
    case "ed":
        return "ed NAME: edits a file with the line editor; \"h\" in it for help, \"x\" to save and leave.";
    case "update":
        return "update NAME: compiles the file anew, in a new object. Whoever was inside is put into the new one, and "
               "what was inside the old one goes. Clones made before keep the old code: update the room that made "
               "them, which makes new ones, or quit and come back for those that you carry.";
    case "clone":
        return "clone NAME: makes a new object of the file, in your hands or at your feet.";
    case "shutdown":
        return "shutdown: ends the game, and saves everybody.";
    }
    return 0;
}

// The one spelling of a name: "/room/../obj/./lantern.c" is "/obj/lantern.c". Nothing is above "/".
string absolute_path(string name) {
    string *parts, *kept;
    int i;
    parts = explode((name[0..0] == "/" ? "" : directory + "/") + name, "/") - ({ "", "." });
    kept = ({});
    for (i = 0; i < sizeof(parts); i++)
        kept = parts[i] == ".." ? kept[0..<2] : kept + ({ parts[i] });
    return "/" + implode(kept, "/");
}

static int is_directory(string path) { return file_size(path) == -2; }

static int is_file(string path) { return file_size(path) >= 0; }

static int is_pattern(string name) { return sizeof(regexp(({ name }), "[*?]")); }

// "/room/" for "/room/h*.c".
static string parent_of(string path) { return path[0..strlen(path) - strlen(explode(path + "x", "/")[<1])]; }

static string prefixed(string name, string prefix) { return prefix + name; }

// The files that a name stands for: itself, or all that its pattern matches.
static string *expand(string name) {
    string path;
    path = absolute_path(name);
    if (!is_pattern(path))
        return ({ path });
    return filter_array(map_array((get_dir(path) || ({})) - ({ ".", ".." }), #'prefixed, parent_of(path)), #'is_file);
}

static int needs_name() {
    notify_fail("Usage: " + query_verb() + " NAME\n");
    return 0;
}

static int nothing_matches(string name) {
    write("Nothing matches " + absolute_path(name) + ".\n");
    return 1;
}

static string mark_directory(string name, string parent) { return is_directory(parent + name) ? name + "/" : name; }

static void list(string *names, string parent) {
    names = map_array((names || ({})) - ({ ".", ".." }), #'mark_directory, parent);
    write(sizeof(names) ? sprintf("%-78#s\n", implode(names, "\n")) : "Nothing there.\n");
}

static int do_ls(string name) {
    string path;
    path = absolute_path(name || ".");
    if (is_pattern(path))
        list(get_dir(path), parent_of(path));
    else if (is_directory(path))
        list(get_dir(path == "/" ? "/" : path + "/"), path == "/" ? "/" : path + "/");
    else if (is_file(path))
        write(path + "\n");
    else
        write("There is no " + path + ", or you may not see it.\n");
    return 1;
}

static int do_cd(string name) {
    string path;
    path = absolute_path(name || "/");
    if (!is_directory(path))
        write("There is no directory " + path + ".\n");
    else
        write((directory = path) + "\n");
    return 1;
}

static int do_cat(string name) {
    string *files;
    int i;
    if (!name)
        return needs_name();
    if (!sizeof(files = expand(name)))
        return nothing_matches(name);
    for (i = 0; i < sizeof(files); i++) {
        if (sizeof(files) > 1)
            write("--- " + files[i] + "\n");
        if (is_directory(files[i]) || !cat(files[i]))
            write("There is no file " + files[i] + ", or you may not read it.\n");
    }
    return 1;
}

static int do_ed(string name) {
    string *files;
    if (!name)
        return needs_name();
    files = expand(name);
    if (sizeof(files) != 1) {
        if (!sizeof(files))
            return nothing_matches(name);
        write("That names more than one: " + implode(files, ", ") + ".\n");
        return 1;
    }
    if (is_directory(files[0])) {
        write(files[0] + " is a directory.\n");
        return 1;
    }
    ed(files[0]);
    return 1;
}

// "/room/hall.c" and "/room/hall" are both the object /room/hall.
static string object_name(string path) { return path[<2..] == ".c" ? path[0..<3] : path; }

static int is_source(string path) { return path[<2..] == ".c"; }

// The objects that a name stands for. A pattern picks the files that end in ".c".
static string *objects_named(string name) {
    string *files;
    files = expand(name);
    return map_array(is_pattern(name) ? filter_array(files, #'is_source) : files, #'object_name);
}

// Compiles a file anew. Whoever was in the old object is put into the new one. When the file does not compile, the
// compiler has said why, the old object is gone, and its people wait in Limbo.
static void update(string file) {
    object old, *people;
    people = ({});
    if (old = find_object(file)) {
        people = filter_array(all_inventory(old), #'interactive);
        destruct(old);
    }
    map_objects(people, "move", load_object(file));
    write("Updated " + file + ".\n");
}

static void clone(string file) {
    object thing;
    thing = clone_object(file);
    thing->move(thing->get() ? this_object() : environment());
    write("You conjure up " + (thing->short() || file) + ".\n");
}

// Does `action` to each object that the name stands for, in turn, if its file is there.
static int for_each_object_named(string name, closure action) {
    string *files;
    int i;
    if (!name)
        return needs_name();
    if (!sizeof(files = objects_named(name)))
        return nothing_matches(name);
    for (i = 0; i < sizeof(files); i++) {
        if (is_file(files[i] + ".c"))
            funcall(action, files[i]);
        else
            write("There is no file " + files[i] + ".c.\n");
    }
    return 1;
}

static int do_update(string name) { return for_each_object_named(name, #'update); }

static int do_clone(string name) { return for_each_object_named(name, #'clone); }

static int do_shutdown() {
    shutdown();
    return 1;
}

static void help_with_tools(string verb) {
    if (tool_help(verb))
        write(sprintf("%-=78s\n", tool_help(verb)));
    else
        write(implode(tool_verbs(), ", ") + ", status (help NAME tells more)\n");
}
