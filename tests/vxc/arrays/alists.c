/*
 * Tests the efuns that sort, search and extend alists, which are arrays of ordered keys with
 * parallel data arrays, and the set operators on plain arrays. Keys are found by the order that
 * order_alist gives them, so lookups use its results or keys already in order. Strings built at
 * run time check that equal texts match even when they are separate copies.
 */
#include <test.h>

// A text that no shared string holds.
string fresh(int number) { return "fresh " + number; }

void test_order_alist() {
    mixed *keys, *ordered;
    keys = ({ 3, -1, 2 });
    ordered = ({ ({ -1, 2, 3 }), ({ "a", "b", "c" }) });
    expect(order_alist(keys, ({ "c", "a", "b" })), ordered);
    expect(order_alist(({ keys, ({ "c", "a", "b" }) })), ordered);
    expect(keys, ({ 3, -1, 2 }));
    // The order of floats is not numeric; it only has to be the one the searches use.
    expect(order_alist(({ 0.75, 2.0, 1.0 })), ({ ({ 1.0, 2.0, 0.75 }) }));
    expect(order_alist(({})), ({ ({}) }));
    // The message counts arrays from 0, the keys being number 0, so the short third array is
    // number 2.
    expect_error(catch(order_alist(keys, keys, ({ 1 }))), "bad data array 2 in call to order_alist");
    expect_error(catch(order_alist(({ keys, 7 }))), "bad data array 1 in call to order_alist");
}

void test_equal_keys_come_out_as_the_heap_leaves_them() {
    // The sort is not stable: the data of equal keys may change places, here "c" and "d".
    expect(order_alist(({ 1, 1, 1, 1 }), ({ "a", "b", "c", "d" }))[1], ({ "a", "b", "d", "c" }));
}

void test_assoc() {
    mixed *alist;
    alist = order_alist(({ fresh(1), 5, this_object() }), ({ "text", "number", "object" }));
    expect(assoc(fresh(1), alist), "text");
    expect(assoc(this_object(), alist), "object");
    // A missing key gives 0, or the last argument if a default is passed.
    expect(assoc(fresh(2), alist), 0);
    expect(assoc(6, alist, "none"), "none");
    expect(assoc(5, alist[0], alist[1], "none"), "number");
    expect(assoc(6, alist[0], alist[1], "none"), "none");
    // With the keys alone assoc returns a position, and -1 if the key is absent.
    expect(alist[0][assoc(5, alist[0])], 5);
    expect(assoc(fresh(2), alist[0]), -1);
    expect_error(catch(assoc(5, alist, 0, 0)), "too many args to efun assoc");
    expect_error(catch(assoc(5, ({ alist[0], ({}) }))), "Bad argument 2 to assoc()");
    expect_error(catch(assoc(5, alist[0], ({}), 0)), "Bad argument 3 to assoc()");
}

void test_insert_alist() {
    mixed *alist;
    alist = ({ ({ 10, 30 }), ({ "a", "c" }) });
    expect(insert_alist(20, "b", alist), ({ ({ 10, 20, 30 }), ({ "a", "b", "c" }) }));
    // A key that exists has its data replaced in the result, and the alist passed in stays as it
    // was.
    expect(insert_alist(({ 30, "new" }), alist), ({ ({ 10, 30 }), ({ "a", "new" }) }));
    expect(alist, ({ ({ 10, 30 }), ({ "a", "c" }) }));
    expect(insert_alist(40, alist), 2);
    // Given only keys, the efun returns a position: 30 is at 1, and an empty array gives 0.
    expect(insert_alist(30, alist[0]), 1);
    expect(insert_alist(fresh(3), ({})), 0);
    expect(assoc(fresh(4), insert_alist(fresh(4), "found", alist)), "found");
    expect_error(catch(insert_alist(1, 2, 3, alist)), "Bad argument 1 to insert_alist()");
    expect_error(catch(insert_alist(1, 2, ({ ({ 1 }), ({}) }))), "Bad argument 3 to insert_alist()");
}

void test_set_operations() {
    mixed *items;
    object gone;
    expect(intersect_alist(({ 1, 2, 2, 4 }), ({ 2, 3, 4 })), ({ 2, 4 }));
    // The result comes in key order, not in the order of the left operand.
    expect(({ 4, 1, 3 }) & ({ 3, 5, 4 }), ({ 3, 4 }));
    expect(({ fresh(5), 1 }) & ({ fresh(5) }), ({ fresh(5) }));
    // Subtraction keeps the order and the duplicates of what remains, and the integer 1 does not
    // remove 1.0.
    expect(({ 3, fresh(6), 1, 3, 1.0 }) - ({ 1, fresh(6) }), ({ 3, 3, 1.0 }));
    expect(({ fresh(7), "kept", 7 }) - ({ fresh(7) }), ({ "kept", 7 }));

    gone = load_source("");
    items = ({ gone, 1, 0 });
    destruct(gone);
    // A destructed object counts as 0, so both it and the real 0 are removed.
    expect(items - ({ 0 }), ({ 1 }));
    expect(items - items, ({}));
}
