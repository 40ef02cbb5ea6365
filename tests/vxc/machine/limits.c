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
