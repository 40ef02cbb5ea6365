// A player of soak_test.py. "do TOKEN DEED" answers with the token, and then does the deed to whoever chance picks.
inherit "/obj/user";

#define ROOMS 4
#define MOST_THINGS 12

mixed memories;

static mixed any(mixed *choices) { return sizeof(choices) && choices[random(sizeof(choices))]; }
static int is_thing(object ob) { return !query_once_interactive(ob); }
static object any_thing() { return any(filter_array(deep_inventory(environment()), #'is_thing)); }
static object any_room() { return load("/soak/room" + random(ROOMS)); }
static object any_object() { return any_thing() || any_room(); }
static string own_file() { return "/scratch/player" + member(users(), this_object()); }

void move(mixed place) { move_object(this_object(), place); }

void logon() {
    ::logon();
    set_living_name("player" + random(8));
    add_action("do_deed", "do");
    move(any_room());
}

int do_deed(string text) {
    string token, deed;
    sscanf(text, "%s %s", token, deed);
    write("<" + token + ">");
    call_other(this_object(), deed);
    return 1;
}

void walk() { move(any_room()); }
void look() { printf("%-=60s\n", implode(map_array(all_inventory(environment()), #'file_name), ", ")); }
void talk() { say(sprintf("%O says: %O\n", this_object(), time())); }
void whisper() { tell_object(find_living("player" + random(8)) || this_object(), "Psst.\n"); }
void yell() { shout("Hello, all.\n"); }
void remember() { memories = ([ any_object(): ({ any(users()), ctime(time()) }), "past": random(4) && memories ]); }
void save() { save_object(own_file()); }
void restore() { restore_object(own_file()); }
void blunder() { map_array(({ any_object(), "text" + random(100) }), #'/, 0); }
void change_prompt() { set_prompt(any(({ "> ", lambda(0, ({ #'ctime, ({ #'time }) })) }))); }

void make() {
    if (sizeof(deep_inventory(environment())) < MOST_THINGS)
        clone_object("/soak/thing")->move(random(2) ? this_object() : environment());
}

void give() { any_object()->move(any(users())); }
void wake() { any_object()->wake(); }
void disguise() { any_object()->disguise(); }
void simplify() { any_object()->simplify(); }
void smash() { destruct(any_object()); }
void swap_out() { swap(random(2) ? any_object() : load(any(({ "/soak/thing", "/soak/base", "/obj/user" })))); }
void collect_garbage() { garbage_collection(); }

void update() {
    string name;
    name = any(({ "/soak/thing", "/soak/base", "/soak/player", "/soak/room" + random(ROOMS) }));
    destruct(load(name));
    load(name);
}

void update_master() { destruct(find_object(__MASTER_OBJECT__)); }

void edit() { ed(own_file() + ".c", "compile"); }

void compile() {
    object ob;
    catch(ob = load(own_file()));
    if (ob)
        destruct(ob);
    rm(own_file() + ".c");
    __MASTER_OBJECT__->take_compile_log();
}

void ask() { input_to("hear", random(2), ({ any_object() })); }
void hear(string line, mixed *about) { memories = ({ line, about }); }

void spy() { snoop(this_object(), any(users())); }
void stop_spying() { snoop(this_object()); }

void change_body() {
    object body;
    body = clone_object("/soak/player");
    exec(body, this_object());
    body->logon();
    destruct(this_object());
}

void quit() { destruct(this_object()); }
void kick() { remove_interactive(any(users())); }
void banish() { destruct(any(users())); }
