// options: -E1000000
#include <test.h>

mixed anything(mixed value) { return value; }

// Tables of every size up to 40 labels, single keys and ranges in turn; every key is tried, and those around them.
void test_numeric_tables_of_every_size() {
    int size, i, key, low;
    string source;
    mapping wanted;
    object ob;
    for (size = 1; size <= 40; size++) {
        source = "f(x) { switch (x) {\n";
        wanted = ([]);
        for (i = 1, key = -100; i <= size; i++) {
            low = key += i % 5 + 1;
            if (i % 3 == 1)
                key += i % 4 + 1;
            source += (low == key ? "case " + key : "case " + low + ".." + key) + ": return " + i + ";\n";
            for (; low <= key; low++)
                wanted[low] = i;
        }
        ob = load_source(source + "} }");
        for (i = -101; i <= key + 1; i++)
            if (ob->f(i) != wanted[i])
                expect(({ size, i, ob->f(i) }), ({ size, i, wanted[i] }));
        destruct(ob);
    }
}

// The labels of a string switch are ordered by where their texts are kept, which has nothing to do with the texts.
void test_string_tables_of_every_size() {
    int size, i;
    string source;
    object ob;
    for (size = 1; size <= 40; size++) {
        source = "f(x) { switch (x) {\n";
        for (i = 1; i <= size; i++)
            source += "case \"label " + (i * 7919 % 1000) + "\": return " + i + ";\n";
        ob = load_source(source + (size % 2 ? "case 0: return -1;\n" : "") + "} }");
        for (i = 1; i <= size; i++)
            expect(ob->f("label " + anything(i * 7919 % 1000)), i);
        expect(({ ob->f(0), ob->f("label " + anything(1000 + size)), ob->f("a text that no program has") }),
               ({ size % 2 ? -1 : 0, 0, 0 }));
        destruct(ob);
    }
}
