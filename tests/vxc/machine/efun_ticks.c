// The ticks that work charges beyond its instructions. Two calls of one closure that
// differ only in their arguments run the same instructions, so what one costs more
// is what the efun charged.
#include <test.h>
#include <puppets.h>

int ticks(closure work, mixed *arguments) {
    int before;
    before = get_eval_cost();
    apply(work, arguments);
    return before - get_eval_cost();
}

/// What an efun charges beyond one that charges nothing.
int charged(closure work, mixed *arguments) {
    return ticks(work, arguments) - ticks(#'member, ({ ({}), 1 }));
}

void test_regexp_charges_a_tick_for_each_text_and_for_the_steps_of_its_matches() {
    string long_text;
    int i;
    expect(charged(#'regexp, ({ ({}), "x" })), 0);
    expect(charged(#'regexp, ({ ({ "" }), "x" })), 1);
    expect(charged(#'regexp, ({ ({ "a", "b", "c", 4 }), "x" })), 3);
    long_text = "a";
    for (i = 0; i < 17; i++)
        long_text += long_text;
    expect(charged(#'regexp, ({ ({ long_text }), "x" })), 1 + 4);
}

void test_a_lambda_costs_nothing_until_it_is_large() {
    mixed *large, *larger;
    int i;
    expect(charged(#'lambda, ({ 0, 1 })), 0);
    large = ({ #'({ }) + allocate(2999);
    expect(charged(#'lambda, ({ 0, large })), 23);
    larger = ({ #'({ });
    for (i = 0; i < 12; i++)
        larger += ({ large });
    expect(charged(#'lambda, ({ 0, larger })), 281);
}

void test_long_work_costs_a_tick_for_each_measure_of_it() {
    string long_text;
    int i;
    long_text = "a";
    for (i = 0; i < 17; i++)
        long_text += long_text;
    expect(charged(#'explode, ({ "a", "," })), 0);
    // A tick for each 32 KiB searched.
    expect(charged(#'explode, ({ long_text, "," })), 4);
}

int ticks_in_master;

int note_ticks() { return ticks_in_master = get_eval_cost(); }

void test_the_master_is_lent_512_ticks_near_the_limit_and_gives_back_what_is_left() {
    int before, after;
    set_hook("valid_read", #'note_ticks);
    while (get_eval_cost() > 450)
        ;
    before = get_eval_cost();
    file_size("/nothing");
    after = get_eval_cost();
    // The master spends 19 of the loan before it asks the hook; the whole call costs the job 26.
    expect(ticks_in_master - before, 512 - 19);
    expect(before - after, 26);
}

void test_a_command_that_is_taken_answers_its_ticks_and_a_thousand_more() {
    object hall, lever, ann;
    hall = thing("hall");
    lever = thing("lever", hall)->on("first", 1);
    ann = creature("ann", hall);
    lever->act(#'add_action, ({ "first", "pull" }));
    // The puppet's action and its journal take 42.
    expect(ann->act(#'command, ({ "pull" })), 1000 + 42);
    expect(ann->act(#'command, ({ "push" })), 0);
}
