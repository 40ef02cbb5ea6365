// The master of the tests, but for two answers that no hook changes.

#define connect hooked_connect
#define valid_write hooked_valid_write
#include "/secure/master.c"
#undef connect
#undef valid_write

object connect() { return clone_object("/fuzz/player"); }

// Something in /scratch, and not that directory itself. The driver refuses ".." on its own.
int is_scratch(mixed path) { return stringp(path) && sizeof(regexp(({ path }), "^/*scratch/[^./]")); }

valid_write(path, euid, caller, ob) {
    mixed answer;
    answer = hooked_valid_write(path, euid, caller, ob);
    return is_scratch(stringp(answer) ? answer : path) && answer;
}
