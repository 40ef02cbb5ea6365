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

// One spelling for each file, so that "/./save" or "/room/../save" cannot slip past a test for "/save".
static string plain_path(string path) {
    string *parts, *kept;
    int i;
    parts = explode(path, "/") - ({ "", "." });
    kept = ({});
    for (i = 0; i < sizeof(parts); i++)
        kept = parts[i] == ".." ? kept[0..<2] : kept + ({ parts[i] });
    return "/" + implode(kept, "/");
}

static int is_below(string path, string directory) {
    return strstr(path + "/", directory) == 0;
}

static int is_administrator(object who) {
    return who && interactive(who) && who->is_administrator();
}

// The one file in which an object may keep its variables: /data/room/vault for /room/vault, by its own file name.
static string data_file(object who) {
    return plain_path(DATA_DIRECTORY + file_name(who));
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
    // A player's file holds a password, so only the code in /secure saves it; everything else saves under /data.
    if (operation == "save_object")
        return is_below(path, SAVE_DIRECTORY) ? euid == "root" : who && path == data_file(who);
    if (is_below(path, DATA_DIRECTORY))
        return operation == "mkdir" && who && is_below(data_file(who), path + "/");
    if (is_below(path, SAVE_DIRECTORY))
        return 0;
    if (is_below(path, LOG_DIRECTORY))
        return who == this_object();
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

// Errors. The whole report, with the calls that led to it, is in debug.log. The administrator who gave the command
// sees it; an error in anybody else's command, a heart beat or a call_out is told to every administrator who is on. All
// of them are kept in /log/errors, and the one before in /log/errors.old.

static void keep_in_log(string text) {
    if (file_size(ERROR_LOG) > 100000)
        rename(ERROR_LOG, ERROR_LOG + ".old");
    write_file(ERROR_LOG, ctime(time()) + "  " + text);
}

static void tell_administrators(string text) {
    object *people;
    int i;
    people = users();
    for (i = 0; i < sizeof(people); i++)
        if (is_administrator(people[i]))
            tell_object(people[i], text);
}

// To the administrator whose command it was, or else to every administrator who is on.
static void report(string text) {
    keep_in_log(text);
    if (is_administrator(this_interactive()))
        tell_object(this_interactive(), text);
    else
        tell_administrators(text);
}

// The text begins with the file and the line: "room/cellar.c line 2:syntax error".
void log_error(string file, string text) { report("/" + text); }

// The loader raises these in whoever asked for the file, after the compiler has named the file and the line.
static string *loading_errors = ({ "Error in loading object\n", "Inheritance failed\n", "Illegal to inherit self.\n",
                                   "Too deep inheritance nesting.\n" });

void runtime_error(string message, string file, string name, int line) {
    object commander;
    string text;
    commander = this_interactive();
    text = message;
    if (file && member(loading_errors, message) < 0)
        text = "Error in /" + file + " line " + line + ": " + text;
    if (!commander)
        text = "Outside any command: " + text;
    else if (!is_administrator(commander))
        text = "In the command of " + (commander->query_real_name() || "a newcomer") + ": " + text;
    report(text);
    if (!commander)
        return;
    if (!is_administrator(commander))
        tell_object(commander, "The world shudders, and nothing happens.\n");
    // The driver shows no prompt after a command that ended in an error. An error in one of the functions here comes
    // while the command's calls still run, and that command goes on to its prompt.
    if (caller_stack_depth() == 0 && !query_input_pending(commander)) {
        mixed prompt;
        prompt = set_prompt(0, commander);
        if (closurep(prompt))
            prompt = funcall(prompt);
        if (stringp(prompt))
            tell_object(commander, prompt);
    }
}

// After the error itself has been reported. The creature stays still until somebody mends its file, and updates it and
// whatever made it.
int heart_beat_error(object creature, string message, string file, string name, int line) {
    string text;
    text = "The heart beat of /" + name + " is off now.\n";
    keep_in_log(text);
    tell_administrators(text);
    return 0;
}

// The editor

string make_path_absolute(string path) {
    return this_player() ? this_player()->absolute_path(path) : "/" + path;
}

string get_ed_buffer_save_file_name(string file) {
    return "/log/" + this_player()->query_real_name() + ".ed";
}
