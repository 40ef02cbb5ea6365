/*
 * Checks how an effective user id is set, passed on to another object and refused.
 */
#include <test.h>

test_seteuid_and_export_uid() {
    object ob;
    ob = load_source("drop() { return seteuid(0); } give(ob) { export_uid(ob); }");
    expect(({ seteuid("ann"), geteuid(), getuid() }), ({ 1, "ann", "root" }));
    /* Changes nothing while ob still has an effective uid, hence drop() before the next call. */
    export_uid(ob);
    expect(getuid(ob), "root");
    ob->drop();
    export_uid(ob);
    expect(({ getuid(ob), geteuid(ob) }), ({ "ann", 0 }));
    expect_error(catch(ob->give(this_object())), "Illegal to export uid 0\n");
    set_hook("valid_seteuid", lambda(0, 2));
    expect(({ seteuid("bob"), geteuid() }), ({ 0, "ann" }));
}
