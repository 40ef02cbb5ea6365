#include <test.h>

mixed global;

same(x) { return x; }
store(place, value) { place = value; return place; }
increment(place) { return ++place; }

test_compound_assignment() {
    mixed n, f, s, a, m, alias;
    n = 10;
    expect(({ n += 5, n -= 1, n *= 2, n /= 3, n %= 5, n |= 8, n &= 12, n ^= 5, n <<= 2, n >>= 1 }),
           ({ 15, 14, 28, 9, 4, 12, 12, 9, 36, 18 }));
    expect(({ n++, n--, ++n, --n, n }), ({ 18, 19, 19, 18, 18 }));
    f = 1.0;
    expect(({ f += 2.0, f *= 4.0, f -= 2.0, f /= 4.0 }), ({ 3.0, 12.0, 10.0, 2.5 }));
    s = "a";
    s += "b";
    s += 1;
    expect(s += 0.5, "ab10.5");
    alias = a = ({ 1, 2 });
    a += a;
    expect(({ a -= ({ 1 }), alias }), ({ ({ 2, 2 }), ({ 1, 2 }) }));
    alias = m = ([ 1: 1 ]);
    m += ([ 2: 2 ]);
    m -= mkmapping(({ 1 }));
    m[3] += 4;
    m[3]++;
    expect(alias, ([ 2: 2, 3: 5 ]));
}

// The right operand is read as it was before the store, even where it holds the target.
test_an_array_added_into_its_own_item() {
    mixed a, alias;
    a = ({ ({ 1, 2 }), 3 });
    a[0] += a;
    expect(a, ({ ({ 1, 2, ({ 1, 2 }), 3 }), 3 }));
    global = ({ ({ "x" }), ({ "y" }) });
    global[<1] += global;
    expect(global, ({ ({ "x" }), ({ "y", ({ "x" }), ({ "y" }) }) }));
    alias = a = ({ ({ 1, 2 }), 3 });
    a[0] += a;
    expect(alias[0], ({ 1, 2, ({ 1, 2 }), 3 }));
    a = ({ ({ 1, 2 }), 3 });
    a[0] -= a;
    expect(a[0], ({ 1, 2 }));
    a = ({ ({ 1, 3 }), 3 });
    a[0] &= a;
    expect(a[0], ({ 3 }));
    a = ([ "k": ({ 1 }) ]);
    a["k"] += m_values(a);
    expect(a["k"], ({ 1, ({ 1 }) }));
    global = 0;
}

// The keys of a new mapping are in its hash part; the collection after each test moves them into the sorted part.
test_a_mapping_changed_by_its_own_parts() {
    mixed m;
    m = mkmapping(({ "a", "b" + 1, 1, 2.5 }));
    m -= m;
    expect(sizeof(m), 0);
    m = ([ "k": ([ "k": 1, "j": 2 ]) ]);
    m += m["k"];
    expect(m, ([ "k": 1, "j": 2 ]));
    global = mkmapping(({ "a", "b" + 1, 1, 2.5, this_object() }));
}

test_a_sorted_mapping_changed_by_itself() {
    global -= global;
    expect(sizeof(global), 0);
    global = ([ 1: ({ 1 }) ]);
}

test_wrong_compound_assignment() {
    mixed n, f, s, a, o;
    n = 1;
    f = 1.0;
    s = "";
    a = ({});
    o = this_object();
    expect_error(catch(n += "a"), "Bad type number to rhs +=.\n");
    expect_error(catch(s += ({})), "Bad type to rhs +=.\n");
    expect_error(catch(f += 1), "Bad right type to +=.\n");
    expect_error(catch(a += 1), "Bad right type to +=.\n");
    expect_error(catch(o += 1), "Bad type to lhs +=\n");
    expect_error(catch(s -= "a"), "Bad left type to -=.\n");
    expect_error(catch(n *= 1.0), "Bad right type to *=.\n");
    expect_error(catch(n %= 0), "Division by 0\n");
    expect_error(catch(s++), "++ of non-numeric argument\n");
    expect_error(catch(increment(&s)), "Reference to bad type to ++/--\n");
}

test_characters() {
    mixed s, copy;
    copy = s = "abc";
    s[0] = 'x';
    s[<1] += 1;
    s[1] = "ignored";
    expect(({ s, copy }), ({ "xbd", "abc" }));
    s[0] = 127;
    expect(++s[0], -128);
    expect_error(catch(s[3] = 'x'), "Index out of bounds\n");
    s = "a longer text than one word";
    s[2] = 0;
    expect(({ s, strlen(s), s + "!" }), ({ "a ", 2, "a !" }));
}

test_ranges() {
    mixed s, a, alias;
    s = "abcdef";
    s[1..2] = "XYZ";
    expect(s, "aXYZdef");
    s[1..<1] = s;
    expect(s, "aaXYZdef");
    expect_error(catch(s[9..9] = ""), "Index out of bounds\n");
    alias = a = ({ 0, 1, 2, 3 });
    a[<3..<2] = ({ "x", "y" });
    expect(alias, ({ 0, "x", "y", 3 }));
    a[1..0] = ({ 9 });
    expect(({ a, sizeof(alias) }), ({ ({ 0, 9, "x", "y", 3 }), 4 }));
    a = 0;
    expect_error(catch(a[0..0] = ""), "(lvalue)range lvalue on illegal type.\n");
}

test_places_in_temporaries_and_in_the_old_value() {
    mixed a;
    expect(same(({ ({ 1 }) }))[0][0] = 5, 5);
    expect(same(([]))["k"] += 2, 2);
    expect(same(({ "abc" }))[0][1]++, 'b');
    a = ({ ({ "inner" }) });
    a = a[0];
    expect(a, ({ "inner" }));
}

test_references() {
    mixed n, a, m, s;
    a = ({ 1, "abc", 3 });
    m = ([ "k": 1; 2 ]);
    s = "abcdef";
    store(&n, 7);
    store(&global, "g");
    increment(&(a[0]));
    store(&(m["k", 1]), 9);
    expect(store(&(a[1][<1]), 'Z'), 'Z');
    expect(store(&(s[1..4]), "-"), "-");
    store(&(a[2..2]), ({ 4, 5 }));
    expect(({ n, global, a, m, s }), ({ 7, "g", ({ 2, "abZ", 4, 5 }), ([ "k": 1; 9 ]), "a-f" }));
}

drop_then_store(place, value) {
    global = 0;
    place = value;
    place = value;
    return place;
}

delete_then_store(place) {
    m_delete(global, "k");
    place = ({ "kept" });
    return place;
}

test_a_reference_outlives_its_container() {
    global = ({ 1 });
    expect(drop_then_store(&(global[0]), "x" + 1), "x1");
    global = ({ "abc" });
    expect(drop_then_store(&(global[0][0..1]), "x"), "x");
    global = ({ "abc" });
    drop_then_store(&(global[0][2]), 0);
    global = "abc";
    drop_then_store(&(global[0]), 'x');
    expect(global, 0);
    global = ([ "k": 1 ]);
    expect(delete_then_store(&(global["k"])), ({ "kept" }));
    expect(global, ([]));
    global = ({ 0 });
    expect(sscanf("a b", "%s %s", global, global[0]), 2);
    expect(global, "a");
}

array_held_only_by_its_item() {
    mixed a;
    a = ({ 0 });
    a[0] = ({ a });
    return a;
}

test_a_store_may_take_its_own_place_away() {
    mixed a;
    expect(array_held_only_by_its_item()[0] &= ({}), ({}));
    a = ({ 0 });
    a[0] = a;
    expect(store(&(a[0][0..0]), ({ 123456789 })), ({ 123456789 }));
    expect(a, ({ 123456789 }));
}

leak_reference() {
    mixed local;
    local = "value";
    return funcall(lambda(({ 'x }), 'x), &local);
}

test_a_reference_never_comes_to_rest() {
    mixed n;
    expect(leak_reference(), "value");
    n = 1;
    global = funcall(&n);
    n = 2;
    expect(global, 1);
}
