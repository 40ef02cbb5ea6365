// options: -E5000000
#include <test.h>

#define TOO_DEEP "Too deep recursion inside lambda()"

closure only_holder;

mixed nested(int depth) {
    mixed expression;
    for (expression = 0; depth; depth--)
        expression = ({ #'+, 1, expression });
    return expression;
}

// The record counts its constants in a byte, and changes its layout when that no longer does.
void test_many_constants() {
    mixed *counts, *values, *call;
    int i, n;
    counts = ({ 33, 254, 255, 256, 257, 3000 - 1 });
    call = ({ #'({ });
    for (n = 0; n < sizeof(counts); n++) {
        values = allocate(counts[n]);
        for (i = 0; i < sizeof(values); i++)
            values[i] = "constant " + i;
        expect(funcall(lambda(0, call + values)), values);
    }
}

void test_deep_nesting() {
    expect(funcall(lambda(0, nested(65535))), 65535);
    expect_error(catch(lambda(0, nested(65536))), TOO_DEEP);
}

void test_expressions_that_contain_themselves() {
    mixed *cases;
    int i;
    cases = ({ ({ #'!, 0 }), ({ #',, 0 }), ({ #'({, "a", "b", 0 }), ({ #'({ }) + allocate(2000) });
    for (i = 0; i < sizeof(cases); i++) {
        cases[i][<1] = cases[i];
        expect_error(catch(lambda(0, cases[i])), TOO_DEEP);
        cases[i][<1] = 0;
    }
}

void test_sharing_without_end_is_refused_and_costs_ticks() {
    mixed expression;
    int i;
    for (i = 0; i < 100; i++)
        expression = ({ #',, expression, expression });
    i = get_eval_cost();
    expect_error(catch(lambda(0, expression)), TOO_DEEP);
    expect_true(i - get_eval_cost() > 1000);
}

void test_too_many_symbols_and_too_far_a_branch() {
    mixed *symbols, expression;
    int i;
    symbols = allocate(256);
    for (i = 0; i < sizeof(symbols); i++)
        symbols[i] = quote("s" + i);
    expect(apply(lambda(symbols[0..254], symbols[254]), allocate(254) + ({ 7 })), 7);
    expect_error(catch(lambda(symbols, 0)), "Too many symbols");
    expression = ({ #'?, 0, nested(20000) });
    expect_error(catch(lambda(0, expression)), "Too long branch");
}

void test_a_lambda_outlives_its_last_holder_while_it_runs() {
    only_holder = lambda(0, ({ #',, ({ #'=, #'only_holder, 0 }), "still here" }));
    expect(funcall(only_holder), "still here");
}

void test_a_long_chain_of_lambdas_is_freed() {
    closure chain;
    int i;
    for (i = 0; i < 50000; i++)
        chain = bind_lambda(unbound_lambda(0, chain));
    expect_true(closurep(funcall(chain)));
}
