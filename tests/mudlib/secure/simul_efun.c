// What tests are written with; tests/README.md explains each.

int same_value(mixed left, mixed right) {
    int i;
    mixed *keys;
    // One and the same array skips the comparison of elements and is settled by the == at the end,
    // as are values of different types.
    if (pointerp(left) && pointerp(right) && left != right) {
        if (sizeof(left) != sizeof(right))
            return 0;
        for (i = 0; i < sizeof(left); i++)
            if (!same_value(left[i], right[i]))
                return 0;
        return 1;
    }
    if (mappingp(left) && mappingp(right) && left != right) {
        int column;
        keys = m_indices(left);
        // Besides the number of keys, the number of values for each key must match, since the loop
        // below goes by the width of `left` alone.
        if (sizeof(keys) != sizeof(right) || get_type_info(left, 1) != get_type_info(right, 1))
            return 0;
        for (i = 0; i < sizeof(keys); i++) {
            // A missing key reads as 0, so without this test ([ "a": 0 ]) would equal ([ "b": 0
            // ]).
            if (!member(right, keys[i]))
                return 0;
            for (column = 0; column < get_type_info(left, 1); column++)
                if (!same_value(left[keys[i], column], right[keys[i], column]))
                    return 0;
        }
        return 1;
    }
    return left == right;
}

// A test may change the command giver, and may run its checks in a call_out.
static void tell_runner(string text) { tell_object(users()[0], "\n" + text + "\n"); }

static void fail(int line, mixed actual, string relation, mixed wanted) {
    tell_runner("FAILED line " + line + ": " + sprintf("got %O, %s %O", actual, relation, wanted));
}

void check_equal(mixed actual, mixed wanted, int line) {
    if (!same_value(actual, wanted))
        fail(line, actual, "wanted", wanted);
}

void check_text(mixed text, string part, int line) {
    if (!stringp(text) || strstr(text, part) < 0)
        fail(line, text, "wanted a text with", part);
}

void check_error(mixed caught, string part, int line) {
    // The text of a caught runtime error begins with an asterisk. When nothing was thrown,
    // `caught` is no string and the check fails.
    if (!stringp(caught) || caught[0] != '*' || strstr(caught, part) < 0)
        fail(line, caught, "wanted an error with", part);
}

void expect_garbage() { tell_runner("GARBAGE EXPECTED"); }
void await(closure condition) { users()[0]->set_awaited(condition); }
void set_hook(string name, closure hook) { __MASTER_OBJECT__->set_hook(name, hook); }

string write_source(string name, string source) {
    if (!name)
        name = "/scratch/s" + "/obj/counter"->next();
    // write_file appends to a file that exists, so an old source of that name has to go first.
    rm(name + ".c");
    write_file(name + ".c", source);
    return name;
}

object load(string name) {
    call_other(name, "?");
    return find_object(name);
}

object load_source(string source) { return load(write_source(0, source)); }

string compile_errors(string source) {
    string name;
    name = write_source(0, source);
    // Throws away what earlier compilations logged, so that the result holds only the messages
    // from this load. The load is expected to fail, hence the catch around it.
    __MASTER_OBJECT__->take_compile_log();
    catch(load(name));
    return __MASTER_OBJECT__->take_compile_log();
}
