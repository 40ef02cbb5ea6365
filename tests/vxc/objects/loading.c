#include <test.h>

#ifdef COMPAT_FLAG
#define CREATE "reset"
#else
#define CREATE "create"
#endif

string *created;
void note(string name) { created += ({ name }); }

// The text of a file that reports to this object when it is set up, and then does `more`.
string reporting(string more) {
    return CREATE + "() { \"" + file_name(this_object()) + "\"->note(\"\" + query_name()); " + more + " }\n";
}

string named(string name) { return "query_name() { return \"" + name + "\"; }\n"; }

void test_the_spellings_of_a_name_mean_one_object() {
    object ob;
    write_source("/scratch/spelled", "");
    expect(find_object("scratch/spelled"), 0);
    ob = load("//scratch/spelled.c");
    expect_text(file_name(ob), "scratch/spelled");
    expect(find_object("scratch/spelled"), ob);
    expect(load("/scratch/spelled"), ob);
}

void test_what_cannot_be_loaded() {
    expect_error(catch(load("/scratch/missing")), "Failed to load file.");
    expect_error(catch(load("/scratch/torch#12")), "Illegal file to load.");
    expect_error(catch(load("/scratch/torch#")), "Failed to load file.");
    expect_error(catch(load("#12")), "Failed to load file.");
    expect_error(catch(load("")), "Failed to load file.");
    expect_error(catch(load("/scratch/../room/start")), "Illegal path name.");
    expect_error(catch(load_source("int;;;{")), "Error in loading object");
    mkdir("/scratch/folder.c");
    expect_error(catch(load("/scratch/folder")), "Could not read the file.");
}

void test_an_inherited_file_is_loaded_first() {
    created = ({});
    write_source("/scratch/base", named("base") + reporting(""));
    load_source("inherit \"/scratch/base.c\";\n" + named("heir"));
    expect_true(find_object("/scratch/base"));
#ifdef COMPAT_FLAG
    expect(created, ({ "base", "heir" }));
#else
    expect(created, ({ "heir" }));
#endif
}

// The first file of a chain in which each inherits the next.
string chain(string prefix, int inherits) {
    int i;
    write_source(prefix + inherits, "");
    for (i = 0; i < inherits; i++)
        write_source(prefix + i, "inherit \"" + prefix + (i + 1) + "\";\n");
    return prefix + 0;
}

void test_inheritance_has_an_end() {
    expect_true(load(chain("/scratch/long", 60)));
    expect_error(catch(load(chain("/scratch/over", 61))), "Too deep inheritance nesting.");
    expect_error(catch(load(write_source("/scratch/self", "inherit \"scratch/self\";"))), "Illegal to inherit self.");
    write_source("/scratch/hen", "inherit \"/scratch/egg\";");
    write_source("/scratch/egg", "inherit \"/scratch/hen\";");
    expect_error(catch(load("/scratch/hen")), "Too deep inheritance nesting.");
}

void test_an_object_stays_when_it_fails_to_set_itself_up() {
    expect_error(catch(load(write_source("/scratch/failing", CREATE + "() { raise_error(\"no\\n\"); }"))), "no");
    expect_true(find_object("/scratch/failing"));
}

object offered;
object offer(string file) { note(file); return offered; }

void test_the_master_may_offer_an_object_for_a_missing_file() {
    string old_name;
    created = ({});
    set_hook("compile_object", #'offer);
    offered = clone_object(write_source(0, ""));
    old_name = file_name(offered);
    expect(load("/virtual/thing"), offered);
    expect(created, ({ "virtual/thing.c" }));
    expect(find_object(old_name), 0);
    expect_text(file_name(clone_object("/virtual/thing")), "virtual/thing#");

    offered = find_object(__MASTER_OBJECT__);
    expect_error(catch(load("/virtual/master")), "Failed to load file.");
}

object take_name_and_offer_another(string file) {
    rename_object(load_source(""), file);
    return load_source("");
}

void test_an_offer_fails_when_the_name_was_taken_meanwhile() {
    set_hook("compile_object", #'take_name_and_offer_another);
    expect_error(catch(load("/virtual/taken")), "Failed to load file.");
}

object load_again(string file) { return load(file); }

void test_an_offer_that_needs_itself() {
    set_hook("compile_object", #'load_again);
    expect_error(catch(load("/virtual/endless")), "Failed to load file.");
}

object fresh_clone(string file) { return clone_object("/room/start"); }

void test_a_long_name_is_cut_and_still_means_one_object() {
    string name;
    set_hook("compile_object", #'fresh_clone);
    name = sprintf("%'x'200s", "");
    call_other(name, "?");
    offered = find_object(name[0..195]);
    expect_true(offered);
    call_other(name, "?");
    expect(find_object(name[0..195]), offered);
    expect_error(catch(load_source("inherit \"" + name + "\";")), "Inheritance failed");
}

closure meddling;

mixed meddle(string name) {
    closure action;
    if (action = meddling) {
        meddling = 0;
        funcall(action, find_object(name));
    }
    return ({ "root", "root" });
}

void meddle_in_next_load(closure action) {
    meddling = action;
    set_hook("creator_file", #'meddle);
}

void test_the_master_may_do_anything_to_an_object_that_it_is_asked_about() {
    string source;
    source = "mixed list = ({ 1, ({ 2 }) }); query() { return list; }";
    meddle_in_next_load(#'swap);
    expect(load_source(source)->query(), ({ 1, ({ 2 }) }));

    meddle_in_next_load(#'destruct);
    expect(clone_object(write_source(0, source)), 0);

    meddle_in_next_load(lambda(({ 'ob }), ({ #'rename_object, 'ob, "/scratch/renamed" })));
    expect_text(file_name(clone_object(write_source(0, source))), "scratch/renamed#");
}

void test_a_file_may_be_loaded_while_it_waits_for_what_it_inherits() {
    created = ({});
    write_source("/scratch/parent", named("parent"));
    write_source("/scratch/child", "inherit \"/scratch/parent\";\n" + reporting(""));
    meddle_in_next_load(lambda(0, ({ #'call_other, "/scratch/child", "?" })));
    load("/scratch/child");
    expect(sizeof(created), 1);

    meddle_in_next_load(#'destruct);
    expect_error(catch(load_source("inherit \"" + write_source(0, "") + "\";")), "Inheritance failed");
}

void load_during_compile() { note(catch(load_source(""))); }

void test_one_compile_at_a_time() {
    created = ({});
    set_hook("log_error", #'load_during_compile);
    compile_errors("int f() { return unknown; }");
    expect_error(created[0], "Compiler is busy.");
}

void test_a_refusal_of_the_master_leaves_no_object() {
    string name;
    name = write_source(0, "");
    set_hook("creator_file", lambda(0, 0));
    expect_error(catch(load(name)), "Illegal object to load.");
    set_hook("creator_file", lambda(0, ({ #'raise_error, "broken\n" })));
    expect_error(catch(load(name)), "No function 'creator_file' in master.c!");
    expect(find_object(name), 0);
}

void test_loading_keeps_the_command_giver() {
    object user;
    user = this_player();
    clone_object(write_source(0, CREATE + "() { enable_commands(); }"));
    expect(this_player(), user);
}

void test_clones() {
    string name, stem;
    object first, second;
    int a, b;
    name = write_source("/scratch/thing", "beat() { set_heart_beat(1); } heart_beat() {}");
    name->beat();
    first = clone_object(name);
    second = clone_object(name + ".c");
    expect(heart_beat_info(), ({}));
    sscanf(file_name(first), "%s#%d", stem, a);
    sscanf(file_name(second), "%s#%d", stem, b);
    expect(b, a + 1);
    expect(find_object(file_name(first)), first);
    expect_error(catch(clone_object(file_name(first))), "Cloning a bad object !");
    expect_error(catch(clone_object(load_source("f() { move_object(this_object(), \"/room/start\"); return file_name(this_object()); }")->f())),
                 "Cloning a bad object !");
    expect(clone_object(write_source(0, CREATE + "() { if (member(file_name(this_object()), '#') >= 0) destruct(this_object()); }")), 0);
}

int destruct_and_allow(string what, object who, object ob) {
    destruct(ob);
    return 1;
}

void test_renaming() {
    object ob;
    ob = load(write_source("/scratch/before", ""));
    rename_object(ob, "//scratch/after.c");
    expect(find_object("/scratch/after"), ob);
    expect(find_object("/scratch/before"), 0);
    expect_error(catch(rename_object(ob, "/room/start")), "Attempt to rename to object 'room/start'");
    expect_error(catch(rename_object(ob, "%s#1")), "Illegal name to rename_object: '%s#1'.");
    expect_error(catch(rename_object(find_object(__MASTER_OBJECT__), "x")), "Attempt to rename the master object");

    set_hook("privilege_violation", lambda(0, 0));
    rename_object(ob, "/scratch/refused");
    expect(find_object("/scratch/after"), ob);
    set_hook("privilege_violation", #'destruct_and_allow);
    rename_object(ob, "/scratch/gone");
    expect(find_object("/scratch/gone"), 0);
}
