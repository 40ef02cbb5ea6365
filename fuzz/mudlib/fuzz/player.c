// The user at every console. Its commands lead to each way in which the driver handles a typed line.

object loaded;
string *uncalled;

void logon() {
    enable_commands();
    set_living_name("player");
    add_action("load_file", "load");
    add_action("call_next", "call");
    add_action("edit", "ed");
    add_action("ask", "ask");
    add_action("ask", "password");
    add_action("talk", "'", 1);
    add_action("talk");
    add_xverb(";");
    add_action("refuse", "no");
    add_action("refuse", "", 1);
    add_action("force", "do");
    add_action("watch", "snoop");
    add_action("use_aliases", "alias");
    add_action("change_prompt", "prompt");
    add_action("change_body", "body");
    add_action("quit", "quit");
    move_object(this_object(), "/room/start");
}

// For the target "source". No other can compile what it has written, which might make cycles.
int load_file(string file) {
    if (file != "/scratch/fuzzed" || file_size("/scratch/text") >= 0)
        return 0;
    loaded = load(file);
    uncalled = loaded && functionlist(loaded);
    return 1;
}

int call_next() {
    string function;
    if (!loaded || !sizeof(uncalled))
        return 1;
    function = uncalled[<1];
    uncalled = uncalled[0..<2];
    call_other(loaded, function);
    return 1;
}

void set_awaited(closure condition) {}

int edit(string file) {
    ed("/scratch/" + (file || "text"), "leave_editor");
    return 1;
}

void leave_editor() { write("Done.\n"); }

int ask(string question) { return input_to("take_answer", query_verb() == "password", question); }

void take_answer(string answer, string question) {
    if (answer == question)
        input_to("take_answer", 1, answer + answer);
    else
        command(answer);
}

int talk(string text) {
    say(query_verb() + " " + text + "\n");
    return 1;
}

int refuse(string text) {
    if (text)
        notify_fail(text + "?\n");
    return 0;
}

int force(string line) { return command(line || "") > 0; }

int watch(string number) {
    return number ? snoop(this_object(), users()[to_int(number) % sizeof(users())]) : snoop(this_object());
}

int use_aliases(string off) {
    set_modify_command(!off && this_object());
    return 1;
}

mixed modify_command(string line) { return line[0..0] == "+" ? line[1..] + line[1..] : line == "-"; }

int change_prompt(string text) {
    set_prompt(text || #'query_verb, this_object());
    return 1;
}

int change_body() {
    object body;
    body = clone_object("/fuzz/player");
    exec(body, this_object());
    body->logon();
    return 1;
}

int quit(string gently) {
    if (gently)
        remove_interactive(this_object());
    else
        destruct(this_object());
    return 1;
}
