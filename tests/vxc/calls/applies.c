#include <test.h>

static string own_static() { return "static"; }

string without_slash(string name) {
#ifdef COMPAT_FLAG
    return name[1..];
#else
    return name;
#endif
}

// The second round answers from the cache.
void test_who_may_call_what() {
    object ob;
    int round;
    ob = load_source("open() { return 1; } static shut() { return 2; } private secret() { return 3; }" +
                     "ask(name) { return call_other(this_object(), name); }");
    for (round = 0; round < 2; round++) {
        expect(({ ob->open(), ob->shut(), ob->secret(), ob->absent() }), ({ 1, 0, 0, 0 }));
        expect(({ ob->ask("shut"), ob->ask("secret") }), ({ 2, 0 }));
    }
}

void test_a_name_built_where_another_was_is_not_mistaken_for_it() {
    object ob;
    int i;
    ob = load_source("f1() { return 1; } f3() { return 3; }");
    for (i = 0; i < 5; i++)
        expect(call_other(ob, "f" + i), i % 2 * i);
}

void test_the_cache_follows_a_reloaded_and_a_swapped_program() {
    string name;
    int version;
    name = write_source(0, "");
    for (version = 0; version < 3; version++) {
        destruct(load(name));
        write_source(name, "f() { return " + version + "; }");
        expect(name->f(), version);
        swap(find_object(name));
        expect(name->f(), version);
    }
}

string refused;

// Calls the function where no further call fits.
void dive(object ob, string name) {
    if (catch(dive(ob, name)))
        refused = catch(call_other(ob, name));
}

int ticks_of_call(object ob, string name) {
    int before;
    before = get_eval_cost();
    call_other(ob, name);
    return before - get_eval_cost();
}

// Only a lookup that searches costs a tick; a refused call leaves nothing to find.
void test_a_call_refused_for_depth_is_not_cached() {
    object ob;
    ob = load_source("found_only_at_depth() { return 1; }");
    dive(ob, "found_only_at_depth");
    expect(refused, "*Too deep recursion.\n");
    expect(ticks_of_call(ob, "found_only_at_depth") - ticks_of_call(ob, "found_only_at_depth"), 1);
}

void test_calls_fall_through_shadows() {
    object base, inner, outer;
    string attach;
    attach = "object below; attach(ob) { below = shadow(ob, 1); }";
    base = load_source("who() { return \"base\"; } only_base() { return 1; }");
    inner = load_source(attach + "who() { return \"inner \" + below->who(); }");
    outer = load_source(attach + "who() { return \"outer \" + below->who(); } static only_base() { return 2; }");
    inner->attach(base);
    outer->attach(base);
    expect(base->who(), "outer inner base");
    expect(({ base->only_base(), outer->only_base() }), ({ 1, 1 }));
}

void test_function_exists() {
    string base;
    object heir;
    base = write_source(0, "f() {} static s() {} int promised();");
    heir = load_source("inherit \"" + base + "\"; g() {}");
    expect(function_exists("f", heir), without_slash(base));
    expect(function_exists("g", heir), file_name(heir));
    expect(({ function_exists("s", heir), function_exists("promised", heir), function_exists("?", heir) }), allocate(3));
    expect(function_exists("own_static"), file_name());
}

void test_throw_and_raise_error() {
    mixed *thrown;
    thrown = ({ 1 });
    expect_true(catch(throw(thrown)) == thrown);
    expect(catch(raise_error("100%s %n\n")), "*100%s %n\n");
    expect(strlen(catch(raise_error(sprintf("%5000s", "x")))), 1 + 200);
}

mixed *reported;

void note_error(string message, string file, string name, int line) { reported += ({ message, file, name }); }
void fail_in_master() { throw("no catch can reach this"); }

void test_an_error_in_the_master_ends_only_its_apply() {
    string name;
    name = write_source(0, "");
    reported = ({});
    set_hook("runtime_error", #'note_error);
    set_hook("valid_read", #'fail_in_master);
    expect(catch(name = read_file(name + ".c")), 0);
    expect(name, 0);
    expect(reported, ({ "Throw with no catch.\n", "test/applies.c", "test/applies" }));
}

int ticks_in_master;

int note_ticks() { return ticks_in_master = get_eval_cost(); }

void test_the_master_is_lent_ticks_near_the_limit() {
    int before;
    set_hook("valid_read", #'note_ticks);
    while (get_eval_cost() > 450)
        ;
    before = get_eval_cost();
    file_size("/nothing");
    expect_true(ticks_in_master > 512 && get_eval_cost() < before);
}
