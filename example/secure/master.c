// The master: the first object loaded, and the one that the driver asks about every matter of policy.
// Whatever it has no function for (snooping, shadows, exec) is refused.

#include "/include/world.h"

// Start-up

string get_root_uid() { return "root"; }
string *define_include_dirs() { return ({ "/include/%s" }); }
string *epilog(int options) { return ({ START_ROOM }); }
void preload(string file) { file->load(); }

string get_simul_efun() {
    "/secure/simul_efun"->load();
    return "/secure/simul_efun";
}

// Who may do what. Only the files in /secure run as root, and nobody can change those from inside the game.

string *creator_file(string name) {
    return name[0..6] == "secure/" ? ({ "root", "root" }) : ({ "world", "world" });
}

// Given this name, the driver runs each "@@function@@" in a notify_fail text as the player, static functions too.
string get_bb_uid() { return this_player() ? 0 : "backbone"; }

// One spelling for each file, so that "/./save" cannot slip past a test for "/save".
static string plain_path(string path) {
    return "/" + implode(explode(path, "/") - ({ "", "." }), "/");
}

static int is_below(string path, string directory) {
    return strstr(path + "/", directory) == 0;
}

static int is_administrator(object who) {
    return who && interactive(who) && who->is_administrator();
}

mixed valid_read(string path, string euid, string operation, object who) {
    if (!path)
        return 0;
    if (is_below(plain_path(path), SAVE_DIRECTORY))
        return euid == "root" && member(({ "restore_object", "file_size", "get_dir" }), operation) >= 0;
    return 1;
}

mixed valid_write(string path, string euid, string operation, object who) {
    path = plain_path(path);
    if (is_below(path, SAVE_DIRECTORY))
        return euid == "root" && operation == "save_object";
    if (path == "/obj/master.c")
        return 0;
    return is_administrator(who) && (is_below(path, "/room/") || is_below(path, "/obj/"));
}

int privilege_violation(string what, object who) { return 0; }

// Comings and goings

object connect() { return clone_object(PLAYER); }
void disconnect(object player) { player->leave_game(); }
void remove_player(object player) { player->leave_game(); }

// The driver destructs only what is empty. People are moved to safety, and things go with their container.
int prepare_destruct(object container) {
    object inside;
    while (inside = first_inventory(container)) {
        if (interactive(inside) && container != find_object(LIMBO))
            inside->move(LIMBO);
        if (inside && environment(inside) == container)
            destruct(inside);
    }
    return 0;
}

// Errors

void log_error(string file, string message) {
    if (is_administrator(this_interactive()))
        tell_object(this_interactive(), message);
}

void runtime_error(string message, string file, string name, int line) {
    if (is_administrator(this_interactive()))
        tell_object(this_interactive(), "Error in /" + file + " line " + line + ": " + message);
    else if (this_interactive())
        tell_object(this_interactive(), "The world shudders, and nothing happens.\n");
}

// The editor

string make_path_absolute(string path) { return "/" + path; }

string get_ed_buffer_save_file_name(string file) {
    return "/log/" + this_player()->query_real_name() + ".ed";
}
