/*
 * Checks reading and writing of file contents, by lines and by bytes, mostly on one scratch file.
 * file_with() replaces that file and hands back its path, so a test sets its own starting text and
 * later writes build on it. A refused read or byte write answers 0, whereas a failed open for
 * append raises an error.
 */
#include <test.h>

string file_with(string text) {
    /* write_file() appends, so without this the text of an earlier call would stay in front. */
    rm("/scratch/f");
    write_file("/scratch/f", text);
    return "/scratch/f";
}

string repeated(string text, int times) { return implode(map_array(allocate(times), lambda(0, text)), ""); }

void test_write_file_appends() {
    expect(write_file(file_with("one\n"), "two\n"), 1);
    expect(read_file("/scratch/f"), "one\ntwo\n");
    expect(file_size("/scratch/f"), 8);
    expect_error(catch(write_file("/no/dir", "")), "Wrong permissions for opening file no/dir for append.");
    expect(rm("/scratch/f"), 1);
    expect(rm("/scratch/f"), 0);
    expect(file_size("/scratch/f"), -1);
}

void test_read_file_counts_lines() {
    string f;
    f = file_with("a\nb\nc");
    expect(read_file(f, 2), "b\nc");
    expect(read_file(f, 0, 2), "a\nb\n");
    expect(read_file(f, 3, 2147483647), "c");
    expect(read_file(f, -2147483647 - 1, 1), "a\n");
    expect(read_file(f, 4), 0);
    expect(read_file(file_with("a\nb\n"), 3, 1), 0);
    expect(read_file(f, 1, -2), 0);
    expect(read_file(file_with("")), 0);
    expect(read_file("/scratch"), 0);
}

void test_read_file_cleans_the_text() {
    /* A 13 is dropped only right before a 10; the tab and the lone 13 stay, while 1, 127 and 200
       each become a space. */
    expect(read_file(file_with(to_string(({ 'a', 13, 10, 1, 9, 13, 'b', 127, 200 })))), to_string(({ 'a', 10, 32, 9, 13, 'b', 32, 32 })));
}

void test_read_file_gives_50000_bytes_at_most() {
    string f, line;
    /* Lines of 100 bytes make the limit fall on a line end: 500 lines are exactly 50000 bytes, 501
       are too many. */
    line = repeated("x", 99) + "\n";
    f = file_with(repeated(line, 600));
    expect(read_file(f), 0);
    expect(read_file(f, 1, 501), 0);
    expect(strlen(read_file(f, 1, 500)), 50000);
    /* A count of -1 cuts the text at the limit, where leaving the count out gives 0. */
    expect(strlen(read_file(f, 1, -1)), 50000);
    expect(read_file(f, 599), line + line);
}

void test_read_bytes() {
    string f;
    f = file_with("01234\r\n789");
    expect(read_bytes(f, 4, 3), "4\r\n");
    expect(read_bytes(f, -2, 50000), "89");
    /* The file has 10 bytes, so -10 is its first byte and -11 lies before it. */
    expect(read_bytes(f, -10, 1), "0");
    expect(read_bytes(f, -11, 5), 0);
    expect(read_bytes(f, 10, 1), 0);
    expect(read_bytes(f, 0), 0);
    expect(read_bytes(f, 0, -1), 0);
    expect(read_bytes(f, 0, 50001), 0);
}

void test_write_bytes() {
    string f;
    f = file_with("abcd");
    expect(write_bytes(f, 1, "X"), 1);
    expect(write_bytes(f, -1, "YZ"), 1);
    /* The file has grown to 5 bytes, "aXcYZ", so offset 5 appends; 7 would leave a gap after the
       sixth byte. */
    expect(write_bytes(f, 5, "!"), 1);
    expect(write_bytes(f, 7, "?"), 0);
    expect(write_bytes(f, -7, "?"), 0);
    expect(write_bytes(f, 0, ""), 0);
    expect(write_bytes(f, 0, repeated(repeated("?", 100), 501)), 0);
    expect(read_file(f), "aXcYZ!");
    expect(write_bytes("/scratch/missing", 0, "?"), 0);
}
