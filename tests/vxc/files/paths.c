#include <test.h>

mixed *asked;

// Every efun that takes a file name, with its name for the master and its answer to a refusal.
mixed *file_efuns() {
    return ({
        ({ "valid_read", "get_dir", 0, lambda(({ 'p }), ({ #'get_dir, 'p, 1 })) }),
        ({ "valid_read", "tail", 0, lambda(({ 'p }), ({ #'tail, 'p })) }),
        ({ "valid_read", "print_file", 0, lambda(({ 'p }), ({ #'cat, 'p })) }),
        ({ "valid_read", "read_file", 0, lambda(({ 'p }), ({ #'read_file, 'p })) }),
        ({ "valid_read", "read_bytes", 0, lambda(({ 'p }), ({ #'read_bytes, 'p, 0, 1 })) }),
        ({ "valid_read", "file_size", -1, lambda(({ 'p }), ({ #'file_size, 'p })) }),
        ({ "valid_write", "remove_file", 0, lambda(({ 'p }), ({ #'rm, 'p })) }),
        ({ "valid_write", "write_file", 0, lambda(({ 'p }), ({ #'write_file, 'p, "x" })) }),
        ({ "valid_write", "write_bytes", 0, lambda(({ 'p }), ({ #'write_bytes, 'p, 0, "x" })) }),
        ({ "valid_write", "mkdir", 0, lambda(({ 'p }), ({ #'mkdir, 'p })) }),
        ({ "valid_write", "rmdir", 0, lambda(({ 'p }), ({ #'rmdir, 'p })) }),
        ({ "valid_write", "cindent", 0, lambda(({ 'p }), ({ #'cindent, 'p })) }),
        ({ "valid_write", "do_rename", 1, lambda(({ 'p }), ({ #'rename, 'p, "/scratch/other" })) }),
        ({ "valid_write", "do_rename", 1, lambda(({ 'p }), ({ #'rename, "/scratch/other", 'p })) }),
    });
}

int refuse_guarded(string path, string euid, string caller, object ob) {
    asked = ({ path, caller, ob });
    return path != "/scratch/guarded";
}

void answer_with(mixed answer) {
    set_hook("valid_read", lambda(0, answer));
    set_hook("valid_write", lambda(0, answer));
}

void expect_illegal_everywhere(string path) {
    mixed *efuns;
    int i;
    efuns = file_efuns();
    for (i = 0; i < sizeof(efuns); i++)
        expect_error(catch(funcall(efuns[i][3], path)), "Illegal path: ");
    expect_error(catch(save_object(path)), "Illegal path: ");
    expect_error(catch(restore_object(path)), "Illegal path: ");
}

void test_no_efun_takes_a_hostile_name() {
    string *names;
    int i;
    names = ({ "..", "../x", "/../x", "//etc/passwd", "scratch/../../x", "scratch/a..b", "a b", "c:/x", "scratch\\x",
               "scratch/con", "scratch/Lpt1", "NUL", "scratch/a.b.c" });
    for (i = 0; i < sizeof(names); i++)
        expect_illegal_everywhere(names[i]);
}

void test_nor_from_the_master() {
    answer_with("//etc/passwd");
    expect_illegal_everywhere("/scratch/harmless");
    answer_with("../x");
    expect_illegal_everywhere("/scratch/harmless");
}

void test_names_that_only_look_hostile() {
    string *names;
    int i;
    mkdir("/scratch/dir.x");
    names = ({ ".b", "con.c", "console", "dir.x/file.c", "it's;$(x)" });
    for (i = 0; i < sizeof(names); i++)
        expect(write_file("/scratch/" + names[i], "x"), 1);
}

void test_a_refusal_is_no_error_and_touches_nothing() {
    mixed *efuns;
    int i;
    write_file("/scratch/guarded", "secret\n");
    efuns = file_efuns();
    for (i = 0; i < sizeof(efuns); i++) {
        set_hook(efuns[i][0], #'refuse_guarded);
        expect(funcall(efuns[i][3], "/scratch/guarded"), efuns[i][2]);
        expect(asked, ({ "/scratch/guarded", efuns[i][1], this_object() }));
        set_hook(efuns[i][0], 0);
    }
    expect(read_file("/scratch/guarded"), "secret\n");

    answer_with(0);
    expect_error(catch(save_object("/scratch/guarded")), "Illegal use of save_object()");
    expect_error(catch(restore_object("/scratch/guarded")), "Illegal use of restore_object()");
}

void test_an_error_in_the_master_refuses() {
    answer_with(({ #'raise_error, "broken master\n" }));
    expect(file_size("/scratch"), -1);
}

string into_scratch(string path) { return "/scratch/" + path; }

void test_the_master_may_rewrite_names() {
    set_hook("valid_write", #'into_scratch);
    write_file("first", "text");
    expect(rename("first", "second"), 0);
    expect(read_file("/scratch/second"), "text");
    answer_with("/");
    expect(file_size("anything"), -2);
}
