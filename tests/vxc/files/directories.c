/*
 * Checks making, listing, matching, renaming and removing directories in the scratch area. The
 * tests share state and need the order they are written in: the first fills /scratch/d, the
 * listing and pattern tests expect exactly those entries, and the rename tests then move its
 * contents about. Listings come back sorted by name unless the flags say otherwise.
 */
#include <test.h>

void test_mkdir_and_rmdir() {
    expect(mkdir("/scratch/d"), 1);
    expect(mkdir("/scratch/d"), 0);
    expect(mkdir("/scratch/d/sub"), 1);
    // Refused because d still holds sub.
    expect(rmdir("/scratch/d"), 0);
    write_file("/scratch/d/b.c", "12");
    write_file("/scratch/d/abab.c", "1");
    write_file("/scratch/d/Z", "");
    expect(file_size("/scratch/d"), -2);
}

void test_listing() {
    string *all;
    all = ({ "Z", "abab.c", "b.c", "sub" });
    expect(get_dir("/scratch/d/"), all);
    expect(get_dir("/scratch/d/."), all);
    // Subtracting leaves the order of the names out of the check.
    expect(get_dir("/scratch/d/", 0x21) - all, ({}));
    // Flags 1 and 2 together give name and size in turn, with -2 as the size of a directory.
    expect(get_dir("/scratch/d/", 3), ({ "Z", 0, "abab.c", 1, "b.c", 2, "sub", -2 }));
    expect(get_dir("/scratch/d/", 0), ({}));
    // Without the final slash the entry d itself is listed, not what it holds.
    expect(get_dir("/scratch/d", 3), ({ "d", -2 }));
    expect_true(get_dir("/scratch/d/Z", 4)[0] >= time() - 600);
    expect_true(member_array("scratch", get_dir("/")) >= 0);
    expect(get_dir("/scratch/none/x"), 0);
    expect(get_dir("/scratch/d/Z/"), 0);
}

// A name that ends in "/" or "/." and stands for nothing, or for a pattern, is a pattern over its directory.
void test_a_last_part_before_a_slash() {
    mkdir("/scratch/list");
    mkdir("/scratch/list/secret");
    mkdir("/scratch/list/secure");
    write_file("/scratch/list/other", "");
    // A missing name is tried as a pattern and matches nothing, hence an empty array; the plain
    // file "other/" further down gives 0 instead.
    expect(get_dir("/scratch/list/nothing/"), ({}));
    expect(get_dir("/scratch/list/nothing/."), ({}));
    expect(get_dir("/scratch/list/sec*/"), ({ "secret", "secure" }));
    expect(get_dir("/scratch/list/sec*/.", 3), ({ "secret", -2, "secure", -2 }));
    expect(get_dir("/scratch/list/secret/"), ({}));
    expect(get_dir("/scratch/list/secret/.", 0x21), ({}));
    expect(get_dir("/scratch/list/other/"), 0);
    expect(get_dir("/scratch/list/"), ({ "other", "secret", "secure" }));
    expect(member_array("scratch", get_dir("/./")) >= 0, 1);
}

void test_patterns() {
    // A pattern also matches "." and "..", which a listing by final slash leaves out.
    expect(get_dir("/scratch/d/*"), ({ ".", "..", "Z", "abab.c", "b.c", "sub" }));
    expect(get_dir("/scratch/d/*.c"), ({ "abab.c", "b.c" }));
    // The first "ab" in "abab.c" is not followed by a dot, so the star has to try again further
    // on.
    expect(get_dir("/scratch/d/*ab.?"), ({ "abab.c" }));
    // Some character must come before a "b", which rules out "b.c".
    expect(get_dir("/scratch/d/*?*b*"), ({ "abab.c", "sub" }));
    expect(get_dir("/scratch/d/s?b"), ({ "sub" }));
    expect(get_dir("/scratch/d/z"), ({}));
}

void test_a_pattern_cannot_take_for_ever() {
    mkdir("/scratch/slow");
    write_file("/scratch/slow/" + sprintf("%'a'200s", ""), "");
    // Fifty times "*a" and then a "b" that the name of 200 "a"s lacks: trying every split between
    // the stars would practically never end.
    expect(get_dir("/scratch/slow/" + sprintf("%'*a'100s", "") + "b"), ({}));
}

void test_a_listing_is_cut_to_the_largest_array() {
    int i;
    mkdir("/scratch/many");
    // Three values for each of 1002 files would be 3006, so the last two files are cut off whole.
    for (i = 0; i < 1002; i++)
        write_file("/scratch/many/" + i, "");
    expect(sizeof(get_dir("/scratch/many/", 7)), 3000);
}

void test_renaming_files() {
    write_file("/scratch/old", "old");
    write_file("/scratch/new", "replaced");
    expect(rename("/scratch/old", "/scratch/new"), 0);
    // A directory as target takes the file in under its old name, as d/new.
    expect(rename("/scratch/new", "/scratch/d"), 0);
    expect(read_file("/scratch/d/new"), "old");
    expect_error(catch(rename("/scratch/new", "/scratch/x")), "scratch/new: lstat failed");
    expect_error(catch(rename("/scratch/d/new", "/scratch/d")), "`scratch/d/new' and `scratch/d/new' are the same file");
    expect_error(catch(rename("/scratch/d/new", "/no/dir")), "cannot move `scratch/d/new' to `no/dir'");
    // Shares its name with the directory d/sub, so moving it into d would have to replace a
    // directory.
    write_file("/scratch/sub", "");
    expect_error(catch(rename("/scratch/sub", "/scratch/d")), "scratch/d/sub: cannot overwrite directory");
}

void test_renaming_directories() {
    expect(rename("/scratch/d/sub//", "/scratch/it's"), 0);
    expect(rename("/scratch/it's", "/scratch/d"), 0);
    // A directory cannot move into itself, nor, on the next line, replace a file; both answer 1
    // without raising an error.
    expect(rename("/scratch/d", "/scratch/d/it's"), 1);
    expect(rename("/scratch/d/it's", "/scratch/d/Z"), 1);
    // Succeeds only if the failed renames left the empty directory in place.
    expect(rmdir("/scratch/d/it's"), 1);
}
