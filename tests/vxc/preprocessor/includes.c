/*
 * Checks where included files are looked for, how runaway includes are stopped, and what an
 * include may change in the file around it. Small headers are written first, and many of them
 * define where(), whose __FILE__ reveals which copy was picked. The auto include string outlives a
 * single test, so the last two tests must run in their present order.
 */
#include <test.h>
#include <sources.h>

/* Removes the old file first because write_file() appends. */
void put(string path, string text) {
    rm(path);
    write_file(path, text);
}

void test_where_files_are_found() {
    mkdir("/scratch/deep");
    put("/scratch/deep/outer.h", "#include \"./inner.h\"\n");
    put("/scratch/deep/inner.h", "#include \"..//beside.h\"");
    put("/scratch/beside.h", "where() { return __FILE__; }\n");
    put("/include/beside.h", "where() { return __FILE__; }\n");
    put("/include/only.h", "where() { return __FILE__; }\n");

    /* Both nested names are resolved from the directory of the header that holds them. The 2 is
       __LINE__ back in the including source, whose own count resumes after the include. */
    expect(value_after("#include \"deep/outer.h\"\n", "where() + __LINE__"), "/scratch/beside.h2");
    expect(value_after("#include <beside.h>\n", "where()"), "/include/beside.h");
    expect(value_after("#include \"only.h\" // not beside the file\n", "where()"), "/include/only.h");
    expect(value_after("#include \"/include/beside.h\"\n", "where()"), "/include/beside.h");
    /* The macros expand to adjacent strings that join into "../include/only.h". */
    expect(value_after("#define DIR \"../include/\"\n#define H(name) name \".h\"\n#include DIR H(\"only\")\n", "where()"),
           "/include/only.h");
}

void test_mistakes() {
    put("/scratch/bad.h", "$\n");
    put("/scratch/empty.h", "");
    /* An error inside a header is reported with the header's name and line; after an empty header
       the count of the includer goes on. */
    expect_compile_errors(({
        "\n#include \"bad.h\"\n", "scratch/bad.h line 1:Illegal character",
        "#include \"empty.h\"\n\n$", ".c line 3:Illegal character",
        "#include \"%s%n.h\"\n", "Cannot #include %s%n.h",
        "#include \"/room\"\n", "Cannot #include /room",
        "#include <../include/test.h>\n", "Cannot #include",
        "#include \"../../mudlib/include/test.h\"\n", "Cannot #include",
        "#include test.h\n", "Missing leading \" or < in #include",
        "#include <test.h\n", "Missing trailing \" or > in #include",
        "#include \"a\" b\n", "Missing leading \" in #include",
        "#include \"a\" \"b\n", "Missing trailing \" in #include",
        "#include <" + repeated("n", 925) + ">\n", "Include name too long.",
    }));
}

void test_includes_without_end() {
    int i;
    put("/scratch/self.h", "#include \"self.h\"\n");
    expect_text(compile_errors("#include \"self.h\"\n"), "self.h line 1:Maximum total buffer size exceeded");

    /* Each header includes the next one twice, so the work doubles per level while the nesting
       stays shallow. Starting at 32.h reads 40.h 2^8 = 256 times, which passes; starting at 0.h
       would take 2^40 reads and hits the limit on total text. */
    for (i = 0; i < 40; i++)
        put("/scratch/" + i + ".h", repeated("#include \"" + (i + 1) + ".h\"\n", 2));
    put("/scratch/40.h", "");
    expect(compile_errors("#include \"32.h\"\n"), "");
    expect_text(compile_errors("#include \"0.h\"\n"), "Too much source text");
}

void test_type_pragmas_hold_for_their_own_file() {
    put("/scratch/strict.h", "#pragma strict_types\n#pragma unheard_of\n");
    put("/scratch/untyped.h", "g() {}\n");
    expect(compile_errors("#include \"strict.h\"\nf() {}\n"), "");
    expect(compile_errors("#pragma strict_types\n#include \"untyped.h\"\n"), "");
    expect_text(compile_errors("#pragma strict_types\n#include \"untyped.h\"\nf() {}\n"), ".c line 3:");

    expect(compile_errors("#pragma strong_types\nint f(object o) { return o->g(); }\n"), "");
    expect_text(compile_errors("#pragma strict_types\nint f(object o) { return o->g(); }\n"), "line 2:");
}

void test_auto_include_string() {
    set_auto_include_string("#define AUTO 1\n#include <test.h>\n");
    expect(value_after("#define OWN 2\n", "({ AUTO, OWN, __LINE__ })"), ({ 1, 2, 2 }));

    set_hook("privilege_violation", lambda(0, 0));
    set_auto_include_string("$");
    /* The refused "$" would break this compile; the earlier string is still in force. */
    expect(value_after("", "AUTO"), 1);
}

void test_auto_include_string_lasts_until_it_is_replaced() {
    /* AUTO comes from the test before this one; the empty string then removes it for later
       compiles. */
    expect(value_after("", "AUTO"), 1);
    set_auto_include_string("");
    expect_text(compile_errors("f() { return AUTO; }"), "line 1:Variable AUTO not declared");
}
