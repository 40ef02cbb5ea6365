// options: -E1000000
#include <test.h>

mixed *subject;

int above(int item, int limit) { return item > limit; }
int by_first(mixed *left, mixed *right) { return left[0] - right[0]; }
string always_swap(mixed left, mixed right) { return "yes"; }
void add_to(int item, int sum) { sum += item; }
mixed fail_at_two(int item) { return ({ 10 / (item - 2) }); }

int wreck_subject(string left, string right) {
    if (subject)
        subject[0] = subject[1] = 0;
    subject = 0;
    return left > right;
}

void test_filter_and_map() {
    int sum;
    expect(filter_array(({ 1, 5, 2, 7 }), "above", this_object(), 2), ({ 5, 7 }));
    expect(filter_array(({ 1, 5, 2, 7 }), "above", file_name(this_object()), 5), ({ 7 }));
    expect(filter_array(({ 1, 0, "", ({}) }), lambda(({ 'x }), 'x)), ({ 1, "", ({}) }));
    expect(filter_array(({ 1 }), "missing"), ({}));
    expect(map_array(({ 1, 5 }), #'above, 2), ({ 0, 1 }));
    expect(map_array(({ "a", "b" }), #'+, "-" + sum), ({ "a-0", "b-0" }));
    expect(map_array(({ 1, 2 }), "missing"), ({ 0, 0 }));
    map_array(({ 1, 2, 3 }), #'add_to, &sum);
    expect(sum, 6);
}

void test_errors_leave_nothing_behind() {
    mixed number;
    expect_error(catch(map_array(({ 1, 2 }), #'fail_at_two)), "zero");
    expect_error(catch(filter_array(({ 1, 2 }), #'fail_at_two)), "zero");
    expect_error(catch(sort_array(({ 5, 4, 2, 3 }), #'fail_at_two)), "zero");
    expect_error(catch(map_array(({ 1 }), "above", 7)), "Bad argument 3 to map_array()");
    expect_error(catch(filter_array(({ 1 }), number)), "Bad argument 2 to filter_array()");
}

void test_an_object_that_ends_between_two_calls() {
    string source;
    source = "int end() { destruct(this_object()); return 1; }"
             + "mixed run() { return map_array(({ 1, 2 }), #'end); }";
    expect_error(catch(filter_array(({ 1, 2 }), "end", load_source(source))), "object used by filter_array destructed");
    expect_error(catch(map_array(({ 1, 2 }), "end", load_source(source))), "object used by map_array destructed");
    expect_error(catch(sort_array(({ 1, 2, 3 }), "end", load_source(source))), "object used by sort_array destructed");
    expect(load_source(source)->run(), ({ 1, 0 }));
}

void test_sort_is_stable_and_leaves_its_argument() {
    mixed *pairs;
    pairs = ({ ({ 2, "a" }), ({ 1, "b" }), ({ 2, "c" }), ({ 1, "d" }), ({ 0, "e" }) });
    expect(transpose_array(sort_array(pairs, "by_first"))[1], ({ "e", "b", "d", "a", "c" }));
    expect(pairs[0], ({ 2, "a" }));
    expect(sort_array(({ 3, 1, 2 }), "missing"), ({ 3, 1, 2 }));
    expect(sort_array(({ 1, 2, 3 }), #'always_swap), ({ 3, 2, 1 }));
    expect(sort_array(({}), #'>), ({}));
}

void test_sort_many() {
    int *numbers;
    numbers = map_array(map_array(allocate(1001), #'+, 500), #'random);
    expect(sort_array(numbers, #'>), order_alist(numbers)[0]);
}

void test_the_comparison_may_wreck_the_array() {
    subject = explode("d b c a", " ");
    expect(sort_array(subject, #'wreck_subject), ({ "a", "b", "c", "d" }));
}

object answering(string expression) { return load_source("mixed ask(int n) { return " + expression + "; }"); }

void test_calls_in_the_items() {
    object one, two, gone;
    mixed *items;
    string unloaded;
    one = answering("n - 1");
    two = answering("n - 2");
    gone = answering("n");
    unloaded = write_source(0, "string never_named() { return \"loaded\"; }");
    items = ({ one, 5, file_name(two), gone, this_object() });
    destruct(gone);
    expect(map_objects(items, "ask", 5), ({ 4, 0, 3, 0, 0 }));
    expect(filter_objects(items, "ask", 1), ({ file_name(two) }));
    expect(map_objects(({ unloaded }), implode(({ "never", "named" }), "_")), ({ "loaded" }));
}

void test_unique_array() {
    object *ob;
    ob = map_array(({ "1", "\"two\"", "1", "0", "\"two\"", "1.5", "1.5" }), #'answering);
    expect(unique_array(ob + ({ 7, this_object() }), "ask"),
           ({ ({ ob[0], ob[2] }), ({ ob[1], ob[4] }), ({ ob[5] }), ({ ob[6] }) }));
    expect(unique_array(ob[0..4], "ask", "two"), ({ ({ ob[0], ob[2] }), ({ ob[3] }) }));
    expect(unique_array(({}), "ask"), ({}));
}
