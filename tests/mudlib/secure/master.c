// The master of the tests. It allows everything, unless a test has hooked the apply.

mapping hooks = ([]);
// Gathers the messages of log_error until take_compile_log hands them over.
string compile_log = "";

void set_hook(string name, closure hook) { hooks[name] = hook; }
// run_test calls this before each test, so that the hooks of one test do not reach the next.
void clear_hooks() { hooks = ([]); }

string take_compile_log() {
    string text;
    // Set aside so that the log can be emptied before the return; asking again gives an empty text
    // until another error is logged.
    text = compile_log;
    compile_log = "";
    return text;
}

void log_error(string file, string text) {
    // The text is kept whether or not the apply is hooked; a hook comes on top of the log and does
    // not replace it.
    compile_log += text;
    if (hooks["log_error"])
        funcall(hooks["log_error"], file, text);
}

string get_root_uid() { return "root"; }
string get_bb_uid() { return "backbone"; }
string *define_include_dirs() { return ({ "/include/%s" }); }

mixed get_simul_efun() {
    if (hooks["get_simul_efun"])
        return funcall(hooks["get_simul_efun"]);
    // Called only to get the object loaded before its name is given out, as load() does.
    call_other("/secure/simul_efun", "?");
    return "/secure/simul_efun";
}

int empty_inventory(object ob) {
    // Asks for the first object afresh each time, because destructing one changes the inventory.
    while (first_inventory(ob))
        destruct(first_inventory(ob));
    return 0;
}

int report_error(string message, string file, int line) {
    // Without an interactive user behind the execution, as in a call_out, there is nobody to tell
    // and the error goes unreported here.
    if (this_interactive())
        tell_object(this_interactive(), "error: " + file + " line " + line + ": " + message);
    return 0;
}

// `otherwise` is evaluated only when no hook is set. A hooked prepare_destruct therefore does not
// run empty_inventory, and a hooked connect makes no user of its own accord. The hook gets the
// elements of `arguments` as separate arguments, and its result is the answer.
#define HOOKED(name, arguments, otherwise) { return hooks[name] ? apply(hooks[name], arguments) : (otherwise); }

creator_file(name) HOOKED("creator_file", ({ name }), ({ "root", "root" }))
compile_object(file) HOOKED("compile_object", ({ file }), 0)
prepare_destruct(ob) HOOKED("prepare_destruct", ({ ob }), empty_inventory(ob))
connect() HOOKED("connect", ({}), clone_object("/obj/user"))
disconnect(user) HOOKED("disconnect", ({ user }), 0)
remove_player(user) HOOKED("remove_player", ({ user }), 0)
valid_read(path, euid, caller, ob) HOOKED("valid_read", ({ path, euid, caller, ob }), 1)
valid_write(path, euid, caller, ob) HOOKED("valid_write", ({ path, euid, caller, ob }), 1)
valid_seteuid(ob, euid) HOOKED("valid_seteuid", ({ ob, euid }), 1)
valid_exec(program, to, from) HOOKED("valid_exec", ({ program, to, from }), 1)
valid_snoop(snooper, victim) HOOKED("valid_snoop", ({ snooper, victim }), 1)
valid_query_snoop(victim) HOOKED("valid_query_snoop", ({ victim }), 1)
privilege_violation(what, who, first, second) HOOKED("privilege_violation", ({ what, who, first, second }), 1)
query_allow_shadow(victim) HOOKED("query_allow_shadow", ({ victim }), 1)
query_player_level(what) HOOKED("query_player_level", ({ what }), 1)
get_wiz_name(file) HOOKED("get_wiz_name", ({ file }), "root")
object_name(ob) HOOKED("object_name", ({ ob }), 0)
runtime_error(message, file, name, line) HOOKED("runtime_error", ({ message, file, name, line }), report_error(message, file, line))
heart_beat_error(ob, message, file, name, line) HOOKED("heart_beat_error", ({ ob, message, file, name, line }), 0)
make_path_absolute(path) HOOKED("make_path_absolute", ({ path }), "/" + path)
retrieve_ed_setup(user) HOOKED("retrieve_ed_setup", ({ user }), 0)
save_ed_setup(user, setup) HOOKED("save_ed_setup", ({ user, setup }), 1)
get_ed_buffer_save_file_name(file) HOOKED("get_ed_buffer_save_file_name", ({ file }), 0)
parse_command_id_list() HOOKED("parse_command_id_list", ({}), 0)
parse_command_plural_id_list() HOOKED("parse_command_plural_id_list", ({}), 0)
parse_command_adjectiv_id_list() HOOKED("parse_command_adjectiv_id_list", ({}), 0)
parse_command_prepos_list() HOOKED("parse_command_prepos_list", ({}), ({ "in", "on", "from" }))
parse_command_all_word() HOOKED("parse_command_all_word", ({}), "all")
quota_demon() HOOKED("quota_demon", ({}), 0)
slow_shut_down(minutes) HOOKED("slow_shut_down", ({ minutes }), 0)
notify_shutdown() HOOKED("notify_shutdown", ({}), 0)
