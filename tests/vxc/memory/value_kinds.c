// Every kind of value, held in every way that lasts past a command, with nothing else
// holding it: the collection between the two tests must find each reference, or it
// frees what is still held and reports it. The second test then releases them all,
// and its collection must find nothing left, as it would with counts set too high.
#include <test.h>

int counter = 7;
int answer() { return 42; }

object helper;

/// Each kind, made anew at each call, so that no holder shares its references with another.
mixed *kinds() {
    return ({
        implode(({ "made", "while", "running" }), " "),
        "a literal",
        quote(implode(({ "run", "time" }), "_")),
        quote(({ 1, implode(({ "in", "quote" }), " ") })),
        ({ ({ "nested" }) }),
        ([ "inner": ({ 1 }) ]),
        helper,
        1.5,
        -2147483647 - 1,
        #'answer,
        #'counter,
        symbol_function("answer", helper),
        #'sizeof,
        #'+,
        #'same_value,
        lambda(0, ({ #'+, 40, 2 })),
        unbound_lambda(0, ({ #'+, 40, 2 })),
        bind_lambda(unbound_lambda(0, ({ #'*, 6, 7 })), helper),
    });
}

void check_kinds(mixed *values) {
    expect(sizeof(values), sizeof(kinds()));
    expect(values[0], "made while running");
    expect(values[1], "a literal");
    expect(sprintf("%O", values[2]), "'run_time");
    expect(sprintf("%O", values[3]), sprintf("%O", quote(({ 1, "in quote" }))));
    expect(values[4], ({ ({ "nested" }) }));
    expect(values[5], ([ "inner": ({ 1 }) ]));
    expect(values[6], helper);
    expect(values[7], 1.5);
    expect(values[8], -2147483647 - 1);
    expect(funcall(values[9]), 42);
    expect(funcall(values[10]), 7);
    expect(funcall(values[11]), 43);
    expect(funcall(values[12], ({ 1, 2 })), 2);
    expect(funcall(values[13], 40, 2), 42);
    expect(funcall(values[14], "x", "x"), 1);
    expect(funcall(values[15]), 42);
    expect(funcall(bind_lambda(values[16])), 42);
    expect(funcall(values[17]), 42);
}

/// The values as constants of one lambda, which gives them back.
closure lambda_of(mixed *values) {
    int i;
    for (i = 0; i < sizeof(values); i++)
        if (pointerp(values[i]) || symbolp(values[i]) || sprintf("%O", values[i])[0] == '\'')
            values[i] = quote(values[i]);
    return lambda(0, ({ #'({ }) + values);
}

void hold() {}

/// An object with a global variable for each value.
object globals_holding(mixed *values) {
    string names, keeping;
    object holder;
    int i;
    names = "v0", keeping = "v0 = values[0];";
    for (i = 1; i < sizeof(values); i++) {
        names += ", v" + i;
        keeping += " v" + i + " = values[" + i + "];";
    }
    holder = load_source("mixed " + names + ";\n" +
                         "keep(mixed *values) { " + keeping + " }\n" +
                         "kept() { return ({ " + names + " }); }\n");
    holder->keep(values);
    return holder;
}

object in_globals;
mixed *in_array;
mapping by_index, in_second_column, by_key;
closure lambda_holding;

void test_every_kind_is_held_in_every_way() {
    mixed *values;
    int i;
    helper = load_source("answer() { return 43; }\n");
    check_kinds(kinds());

    in_globals = globals_holding(kinds());
    in_array = kinds();
    by_index = ([]);
    in_second_column = allocate_mapping(0, 2);
    by_key = ([]);
    for (i = 0, values = kinds(); i < sizeof(values); i++)
        by_index[i] = values[i];
    for (i = 0, values = kinds(); i < sizeof(values); i++)
        in_second_column[i, 1] = values[i];
    for (i = 0, values = kinds(); i < sizeof(values); i++)
        by_key[values[i]] = i;
    apply(#'call_out, "hold", 3600, kinds());
    lambda_holding = lambda_of(kinds());
}

void test_and_every_holder_still_has_them() {
    mixed *values, *keys, *call_outs;
    int i;
    check_kinds(in_globals->kept());
    check_kinds(in_array);
    values = allocate(sizeof(in_array));
    for (i = 0; i < sizeof(values); i++)
        values[i] = by_index[i];
    check_kinds(values);
    for (i = 0; i < sizeof(values); i++)
        values[i] = in_second_column[i, 1];
    check_kinds(values);
    keys = m_indices(by_key);
    for (i = 0; i < sizeof(keys); i++)
        values[by_key[keys[i]]] = keys[i];
    check_kinds(values);
    call_outs = filter_array(call_out_info(), lambda(({ 'entry }), ({ #'==, ({ #'[, 'entry, 1 }), "hold" })));
    expect(sizeof(call_outs), 1);
    check_kinds(call_outs[0][3..]);
    check_kinds(funcall(lambda_holding));

    expect(remove_call_out("hold") > 0, 1);
    destruct(in_globals);
    destruct(helper);
    in_array = lambda_holding = 0;
    by_index = in_second_column = by_key = 0;
    values = keys = call_outs = 0;
}
