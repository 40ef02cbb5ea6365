/*
 * Checks calls between objects, the chain of callers, shadows, and the debug and wizard queries.
 * probe() compiles a small object whose functions report from the inside what the driver tells
 * them, and the tests compare these reports with the objects they made. Several expectations are
 * arrays whose items depend on being evaluated from left to right.
 */
#include <test.h>

#ifdef COMPAT_FLAG
/* Compared with file_name(), which has no leading slash in compat mode. */
#define ROOT ""
#else
#define ROOT "/"
#endif

/* Makes a new object with its own `value`, so the count from own() shows which object's variables
   a call reached. */
object probe() {
    return load_source(
        "int value;\n"
        "callers() { return ({ previous_object(), previous_object(0), previous_object(1), previous_object(66) }); }\n"
        "relay(ob) { return ob->callers(); }\n"
        "entered() { int inside; catch(inside = extern_call()); return ({ inside, caller_stack_depth() }); }\n"
        "entered_locally() { return entered(); }\n"
        "own() { return ++value; }\n"
        "become(ob) { set_this_object(ob); return ({ this_object(), own() }); }\n"
        "vanish(ob) { destruct(this_object()); return ({ ob->callers(), this_object() }); }\n"
        "cover(ob) { return shadow(ob, 1); }\n"
        "uncover() { unshadow(); }\n"
        "who() { return this_object(); }\n");
}

test_call_other() {
    object ob;
    mixed result;
    ob = probe();
    expect(({ ob->own(), call_other(file_name(ob), "own"), ob->missing(1, "a" + 1) }), ({ 1, 2, 0 }));
    /* The missing function leaves `result` alone, so it still holds the 3 from own(). */
    expect(({ call_resolved(&result, ob, "own"), call_resolved(&result, ob, "missing"), result }), ({ 1, 0, 3 }));
    expect_error(catch(call_other(ob, ":own")), "Illegal function name in call_other: :own\n");
    expect_error(catch(call_other(0, "own")), "Bad argument 1 to call_other()\n");
    /* Once destructed, the object gets 0 from its call to a living one, and this_object() is 0
       too. */
    expect(ob->vanish(probe()), ({ 0, 0 }));
    expect(file_name(this_object()), ROOT + "test/objects");
}

test_the_chain_of_callers() {
    object ob;
    ob = probe();
    /* The callers run from nearest to farthest: ob, then this test; 66 is beyond the chain and
       gives 0. */
    expect(ob->relay(probe()), ({ ob, ob, this_object(), 0 }));
    /* A local call clears the extern flag but adds nothing to the depth, which stays 2. */
    expect(({ ob->entered(), ob->entered_locally() }), ({ ({ 1, 2 }), ({ 0, 2 }) }));
}

test_set_this_object_leaves_the_code_with_its_own_object() {
    object ob;
    ob = probe();
    /* this_object() changes, yet own() still counts in the probe's variables and gives 1. */
    expect(ob->become(this_player()), ({ this_player(), 1 }));
    expect(ob->who(), ob);
    set_hook("privilege_violation", lambda(0, 0));
    /* With the privilege refused, the object stays ob and the count simply goes on to 2. */
    expect(ob->become(this_player()), ({ ob, 2 }));
}

test_shadows() {
    object base, lower, upper;
    base = probe();
    lower = probe();
    upper = probe();
    /* An argument of 0 only asks. The second cover of base lands on top of lower, so it answers
       lower rather than base. */
    expect(({ shadow(base, 0), lower->cover(base), upper->cover(base) }), ({ 0, base, lower }));
    /* The query names the shadow next to base, while a call to base is answered by the outermost
       one. */
    expect(({ shadow(base, 0), base->who() }), ({ lower, upper }));
    expect_error(catch(upper->cover(probe())), "shadow: Already shadowing.\n");
    expect_error(catch(probe()->cover(lower)), "Can't shadow a shadow.\n");
    upper->uncover();
    expect(base->who(), lower);
    expect_error(catch(upper->cover(upper)), "Can't shadow self.\n");
    /* The clash is with the who() that every probe defines. */
    expect_error(catch(upper->cover(load_source("nomask who() {}"))), "Illegal to shadow 'nomask' function \"who\".\n");
    set_hook("query_allow_shadow", lambda(0, 0));
    /* A refusal by the master answers 0 and raises no error. */
    expect(upper->cover(base), 0);
}

test_debug_info() {
    object newest;
    newest = probe();
    /* The newest object heads the list: index 1 is the one after it, and an index past the end
       gives 0. */
    expect(({ debug_info(2), debug_info(2, 1), debug_info(2, 9999) }), ({ newest, debug_info(2, newest), 0 }));
    expect(debug_info(4, "nothing"), 0);
    expect_error(catch(debug_info(5)), "Bad argument 1 to debug_info()\n");
    expect_error(catch(debug_info(3, 0)), "bad number of arguments to debug_info\n");
    expect_error(catch(debug_info(4, 1)), "Bad argument 2 to debug_info()\n");
}

test_the_wizard_flag() {
    object ob;
    ob = probe();
    /* Each call answers the flag as it was before; -1 leaves it unchanged. */
    expect(({ set_is_wizard(ob), set_is_wizard(ob, -1), set_is_wizard(ob, 0), set_is_wizard(ob, -1) }), ({ 0, 1, 1, 0 }));
    expect_error(catch(set_is_wizard(ob, 2)), "Bad argument 2 to set_is_wizard()\n");
}
