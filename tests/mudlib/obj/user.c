// The user on every line of a test. It has no prompt and no echo, so all that a line receives is output.

#define IAC 255
#define WILL 251
#define ECHO 1

object test_object;
closure awaited;

void set_awaited(closure condition) { awaited = condition; }

void logon() {
    enable_commands();
    set_prompt("", this_object());
    add_action("ping", "ping");
    add_action("run", "run");
    add_action("list_tests", "tests");
    add_action("run_test", "test");
    add_action("poll", "poll");
    add_action("collect", "collect");
    add_action("stop", "shutdown");
    move_object(this_object(), "/room/start");
    write(to_string(({ IAC, WILL, ECHO })) + "Welcome.\n");
}

// Answers once everything typed before it has been carried out.
int ping(string token) {
    write("pong " + token + "\n");
    return 1;
}

// Runs statements, in an object of their own.
int run(string statements) {
    load_source("run() { mixed a, b, c, i; " + statements + " }\n")->run();
    return 1;
}

int is_test(string name) { return name[0..4] == "test_"; }

int list_tests(string file) {
    test_object = load(file);
    write("TESTS " + implode(filter_array(functionlist(test_object), "is_test", this_object()), " ") + "\n");
    return 1;
}

int run_test(string name) {
    __MASTER_OBJECT__->clear_hooks();
    awaited = 0;
    if (!test_object)
        raise_error("the test has destructed itself\n");
    call_other(test_object, name);
    tell_object(this_object(), "\nFINISHED\n");
    return 1;
}

int poll() {
    if (awaited && !funcall(awaited))
        write("WAITING\n");
    return 1;
}

int collect() {
    garbage_collection();
    return 1;
}

int stop() {
    __MASTER_OBJECT__->clear_hooks();
    shutdown();
    return 1;
}
