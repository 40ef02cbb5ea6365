/*
 * Swaps objects out and checks that they still answer calls, run closures and find inherited
 * functions, judging by the growth of the swap file whether a program was written. The tests
 * depend on their order: the first one keeps an object and two of its closures in globals, later
 * ones use them again, and the last needs the room freed by destructing that object.
 */
#include <test.h>

object ob;
closure function, variable;

int swap_file_size() { return file_size("/ORVEX.SWAP"); }

// The file grows when a program is written for the first time, as long as it has no free block.
int is_written_by_swap(object victim) {
    int before;
    before = swap_file_size();
    swap(victim);
    // A missing file has size -1, so creating an empty one would look like growth without the
    // second condition.
    return swap_file_size() > before && swap_file_size() > 0;
}

void expect_to_work() {
    expect(ob->kind("apple"), "fruit");
    swap(ob);
    // No case matches "stone", so kind() goes on to the inherited plain(), which puts "base " in
    // front.
    expect(ob->kind("stone"), "base stone");
    swap(ob);
    expect(funcall(function, "leek"), "vegetable");
    swap(ob);
    expect(funcall(variable), ({ "kept" }));
    swap(ob);
    expect_text(function_exists("plain", ob), "scratch/base");
    swap(ob);
}

void test_a_swapped_object_works_as_before() {
    write_source("/scratch/base", "plain(s) { return \"base \" + s; }\n");
    ob = load_source("#pragma strict_types\n#pragma save_types\ninherit \"/scratch/base\";\n" +
                     "mixed held = ({ \"kept\" });\n" +
                     "mixed kind(string s) { switch (s) { case \"apple\": return \"fruit\"; case \"leek\": return \"vegetable\"; }\n" +
                     "    return (mixed)plain(s); }\n" +
                     "mixed closures() { return ({ #'kind, #'held }); }\n");
    function = ob->closures()[0];
    variable = ob->closures()[1];
    expect_true(is_written_by_swap(ob));
    expect_to_work();
}

void test_also_after_a_collection_and_without_another_write() {
    int size;
    size = swap_file_size();
    expect_to_work();
    expect(swap_file_size(), size);
}

void test_its_inherited_program_lives_on_in_the_image() { destruct(find_object("/scratch/base")); }

void test_after_that_too() { expect_to_work(); }

void test_what_stays_in_memory() {
    object blueprint, clone;
    blueprint = load_source("int x;\n");
    clone = clone_object(file_name(blueprint));
    expect(is_written_by_swap(clone), 0);
    expect(is_written_by_swap(blueprint), 0);
    expect(is_written_by_swap(this_object()), 0);
    expect(is_written_by_swap(this_player()), 0);
    blueprint = load_source("start() { set_heart_beat(1); } heart_beat() {}\n");
    blueprint->start();
    expect(is_written_by_swap(blueprint), 0);
}

void test_an_object_further_up_the_call_chain_stays() {
    object caller;
    write_source("/scratch/calling", "call(ob) { return ob->is_written_by_swap(this_object()) + \" \" + after(); } after() {}\n");
    caller = load_source("inherit \"/scratch/calling\"; after() { return \"back\"; }\n");
    // The 0 comes from swapping caller while its call() is still running, and "back" shows that it
    // can then go on to its own after().
    expect(caller->call(this_object()), "0 back");
    expect_true(is_written_by_swap(caller));
}

void test_destructing_a_swapped_object() { destruct(ob); }

void test_frees_its_place_in_the_file() {
    // Here 0 means that the program fitted into the freed block, not that it stayed in memory.
    expect(is_written_by_swap(load_source("int x;\n")), 0);
}
