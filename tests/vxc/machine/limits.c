#include <test.h>

int depth;

spin() { while (1) ; }
recurse() { depth++; recurse(); }
twenty_locals(a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t) { twenty_locals(); }
pair(a, b) { mixed c; return ({ a, b, c }); }

string repeated(string text, int count) {
    string doubled;
    for (doubled = text, text = ""; count; count >>= 1, doubled += doubled)
        if (count & 1)
            text += doubled;
    return text;
}

test_arguments_are_dropped_or_filled() {
    expect(({ pair(), pair(1), pair(1, "b" + 1, ({ 3 }), 4) }), ({ ({ 0, 0, 0 }), ({ 1, 0, 0 }), ({ 1, "b1", 0 }) }));
}

test_every_instruction_costs_one_tick() {
    int before, i;
    before = get_eval_cost();
    for (i = 0; i < 10; i++)
        ;
    // The store of `before`, the loop's start and first test, ten rounds of six, and the two instructions of the call.
    expect(before - get_eval_cost(), 2 + 8 + 10 * 6 + 2);
}

int ticks_of(closure work, mixed *arguments) {
    int before;
    before = get_eval_cost();
    apply(work, arguments);
    return before - get_eval_cost();
}

mixed take_away(mixed x, mixed y) { x -= y; return x; }
mixed add_on(mixed x, mixed y) { y = x += y; return y; }

// Numbers go a shorter way than other values, at the same cost.
test_compound_assignments_of_numbers() {
    expect(({ take_away(5, 7), take_away(-2147483647 - 1, 1), add_on(2147483647, 1), add_on(2, 3) }),
           ({ -2, 2147483647, -2147483647 - 1, 5 }));
    expect(({ take_away(5.0, 7.0), add_on("a", "b") }), ({ -2.0, "ab" }));
    expect(ticks_of(#'take_away, ({ 5, 7 })), ticks_of(#'take_away, ({ 5.0, 7.0 })));
    expect(ticks_of(#'add_on, ({ 2, 3 })), ticks_of(#'add_on, ({ "a", "b" })));
}

// Work of each kind, on operands of about that many thousand items.
mixed *bulk_work(int thousands) {
    mixed *numbers, *rows;
    mapping entries;
    string text;
    numbers = allocate(thousands * 1000 + 1);
    rows = ({ numbers, numbers });
    entries = allocate_mapping(1, sizeof(numbers));
    entries["key"] = 1;
    text = repeated("a", thousands * 1000000 + 1);
    return ({
        ({ #'order_alist, numbers }), ({ #'&, numbers, numbers }), ({ #'transpose_array, rows }),
        ({ #'copy_mapping, entries }), ({ #'+, entries, entries }), ({ #'m_indices, entries }),
        ({ #'+, text, text }), ({ #'strstr, text, "ab" }), ({ #'explode, text, "b" }), ({ #'lower_case, text }),
    });
}

test_huge_operands_cost_more() {
    mixed *small, *huge;
    int i;
    small = bulk_work(0);
    huge = bulk_work(2);
    for (i = 0; i < sizeof(small); i++)
        expect(({ i, ticks_of(huge[i][0], huge[i][1..]) > ticks_of(small[i][0], small[i][1..]) }), ({ i, 1 }));
}

test_a_catch_keeps_ticks_for_the_code_after_it() {
    mixed caught;
    int left;
    caught = catch(spin());
    left = get_eval_cost();
    expect(caught, "*Too long evaluation. Execution aborted.\n");
    expect(left, 2000 - 3);
}

test_recursion_and_stack_limits() {
    expect_error(catch(recurse()), "Too deep recursion.\n");
    // Below lie the user's action, this function and the catch.
    expect(depth, 60 - 3);
    expect_error(catch(twenty_locals()), "stack overflow\n");
}

test_large_literals() {
    string items;
    items = repeated(repeated("1.5,", 100) + "\n", 29) + repeated("1,", 99);
    expect(sizeof(load_source("f() { return ({" + items + "({" + items + "({" + items + "0 }) }) }); }")->f()), 3000);
    expect_error(catch(load_source("g() {} f() { return ({" + items + "g() }); }")->f()), "stack overflow\n");
}

test_catch_and_throw() {
    mixed thrown;
    thrown = ({ 1 });
    expect(catch(1), 0);
    expect(catch(({ "left" + 1, throw(thrown) })) == thrown, 1);
    expect(catch(catch(throw(1)), throw(2)), 2);
    expect(({ 1, catch(this_object()->fail()), this_object() }), ({ 1, "*100%s\n", this_object() }));
}

fail() { raise_error("100%s\n"); }

test_a_long_chain_is_released_without_recursion() {
    mixed chain;
    int i;
    for (i = 0; i < 6000; i++)
        chain = ({ ([ 0: ({ chain }) ]) });
    chain = 0;
}
