// options: -E10000000
#include <test.h>

mixed *calls = ({});

static void record(mixed a, mixed b, mixed c) { calls += ({ ({ a, b, c, this_player(), this_interactive() }) }); }
void other() {}

void test_finding_and_removing() {
    call_out("other", 500);
    call_out("record", 300);
    call_out("record", 100);
    call_out(#'record, 50000);
    expect(find_call_out("record"), 100);
    expect(remove_call_out("rec" + "ord"), 100);
    expect(remove_call_out("record"), 300);
    expect(remove_call_out("record"), -1);
    expect(find_call_out("never heard of"), -1);
    expect(load_source("f() { return find_call_out(\"other\"); }")->f(), -1);
    expect(remove_call_out("other"), 500);
}

void test_the_list_of_pending_calls() {
    object gone;
    int number;
    gone = load_source("f() { call_out(\"f\", 5000, ({ 1 })); call_out(#'f, 60000); }");
    gone->f();
    number = 5;
    call_out("other", 1000);
    call_out("record", 2000, gone, ({}), &number);
    destruct(gone);
    expect(call_out_info()[0..1], ({ ({ this_object(), "other", 1000, 0 }), ({ this_object(), "record", 2000, 0, ({}), 0 }) }));
    expect(call_out_info()[2][0], 0);
    expect_true(closurep(call_out_info()[2][1]));
    set_hook("privilege_violation", lambda(0, 0));
    expect(call_out_info(), ({}));
}

void test_a_collection_drops_the_calls_of_destructed_objects() { expect(sizeof(call_out_info()), 3); }

void test_what_cannot_be_called_out() {
    mixed wrong;
    wrong = "soon";
    expect_error(catch(call_out(#'write, 1)), "Bad argument 1 to call_out()");
    expect_error(catch(call_out(unbound_lambda(0, 0), 1)), "Bad argument 1 to call_out()");
    expect_error(catch(call_out("other", wrong)), "Bad argument 2 to call_out()");
}

int all_have_run() { return sizeof(calls) == 3; }

void test_scheduling_calls() {
    object giver;
    call_out("record", 1, "text" + 1, ({ 2 }), ([ 3: 4 ]));
    call_out(#'record, 0, "closure");
    giver = load_source("f(ob) { enable_commands(); ob->schedule(); }");
    giver->f(this_object());
    destruct(giver);
    await(#'all_have_run);
}

void schedule() { call_out("record", 1, this_player()); }

void test_they_ran_with_their_arguments_and_command_givers() {
    expect(calls[0], ({ 0, 0, 0, 0, 0 }));
    expect(calls[1], ({ "closure", 0, 0, this_player(), 0 }));
    expect(calls[2], ({ "text1", ({ 2 }), ([ 3: 4 ]), this_player(), 0 }));
}

void test_switching_the_heart_beat() {
    expect(({ set_heart_beat(5), set_heart_beat(1) }), ({ 1, 0 }));
    expect(heart_beat_info(), ({ this_object() }));
    expect(({ set_heart_beat(0), set_heart_beat(0) }), ({ 1, 0 }));
}

int due_later(mixed *left, mixed *right) { return left[2] > right[2]; }

mixed *pending_here() {
    mixed *pending, *calls;
    int i;
    pending = ({});
    calls = call_out_info();
    for (i = 0; i < sizeof(calls); i++)
        if (calls[i][0] == this_object() && member_array(calls[i][1], ({ "soon", "later" })) >= 0)
            pending += ({ calls[i] });
    return pending;
}

void test_the_pending_calls_keep_their_order_however_they_are_made() {
    int *delays, i, first;
    mixed *wanted;
    delays = ({ 0, -5, 1, 0x7fffffff, 5000, 0x7ffffffe, 0x7fffffff });
    for (i = 1; i <= 60; i++)
        delays += ({ 100 + i });
    for (i = 60; i >= 1; i--)
        delays += ({ 300 + i });
    for (i = 0; i < 90; i++)
        delays += ({ 100 + i * 7 % 250 });
    wanted = ({});
    for (i = 0; i < sizeof(delays); i++) {
        call_out(i % 3 ? "soon" : "later", delays[i], i);
        wanted = ({ ({ this_object(), i % 3 ? "soon" : "later", delays[i] < 1 ? 1 : delays[i], i }) }) + wanted;
    }
    // Sorted stably, so that of two due in the same second the later made comes first.
    wanted = sort_array(wanted, "due_later");
    expect(pending_here(), wanted);

    for (i = 0; i < 30; i++) {
        for (first = 0; wanted[first][1] != "later"; first++)
            ;
        expect(remove_call_out("later"), wanted[first][2]);
        wanted = wanted[0..first - 1] + wanted[first + 1..];
    }
    call_out("later", 150, -1);
    call_out("soon", 0x7fffffff, -2);
    wanted = ({ ({ this_object(), "later", 150, -1 }), ({ this_object(), "soon", 0x7fffffff, -2 }) }) + wanted;
    wanted = sort_array(wanted, "due_later");
    expect(pending_here(), wanted);

    while (remove_call_out("soon") >= 0 || remove_call_out("later") >= 0)
        ;
    expect(pending_here(), ({}));
}
