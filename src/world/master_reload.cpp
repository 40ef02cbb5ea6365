// Replacing a master that was destructed.
//
// The old master is kept until its successor has been inaugurated. If a master is
// needed again before that (the new file does not load, or the new master does
// not survive its first steps), the old one is revived instead.
#include "world/master_reload.h"

#include "config/mode.h"
#include "interpreter/master.h"
#include "lexer/auto_include.h"
#include "values/runtime_error.h"
#include "values/scoped_value.h"
#include "world/destruction.h"
#include "world/loader.h"
#include "world/wizlist.h"

#include <cstdio>

namespace corvane {
namespace {

/// The argument of inaugurate_master.
enum inauguration { REVIVED_INTACT = 1, REVIVED_CLEARED, RELOADED };

/// The reload under way, or how the last one ended.
struct master_reload {
    /// Has the reference that it had as the_master.ob. Not null while a reload is under way.
    object* old_master = nullptr;

    /// The last reload ended in an error, and left the old master in the_master.ob.
    bool failed = false;
};
master_reload reload;

/// Takes over a reference to `successor`.
void install_master(object* successor)
{
    if (object* const former = std::exchange(the_master.ob, successor))
        release_object(*former);
}

[[maybe_unused]] void give_master_its_uid()
{
    const svalue* const answer = apply_master_ob("get_root_uid", 0);
    if (!answer || answer->type != T_STRING)
        fatal_error("get_root_uid() in %s does not work\n", the_master.file_name);
    the_master.ob->uid = &add_wizlist_entry(answer->text());
    the_master.ob->euid = the_master.ob->uid;
}

object* load_master_file()
{
    // Whoever happens to need the master need not be allowed to load objects.
    const bool may_load = this_job.current_object && (compat_mode || this_job.current_object->euid);
    const scoped_value loader{this_job.current_object,
                              may_load ? this_job.current_object : &loading.master_placeholder};
    return find_or_load_object(the_master.file_name);
}

void inaugurate_new_master(object& loaded)
{
    install_master(&reference_object(loaded));
    if (!this_job.current_object)
        this_job.current_object = the_master.ob;
    if constexpr (!compat_mode)
        give_master_its_uid();
    push_integer(RELOADED);
    apply_master_ob("inaugurate_master", 1);
}

/// However the reload ended, somebody is in the_master.ob afterwards: no master means start-up, when objects load
/// unasked.
void settle_old_master()
{
    if (!reload.old_master)
        return;
    object* const old = std::exchange(reload.old_master, nullptr);
    if (if_alive(the_master.ob)) {
        release_object(*old);
    } else {
        install_master(old);
        reload.failed = true;
    }
}

void reload_master()
{
    std::fputs("assert_master_ob_loaded: Reloading master.c\n", stderr);
    reload.old_master = std::exchange(the_master.ob, nullptr);
    const scope_exit settle{settle_old_master};
    free_auto_include_string();

    if (object* const loaded = load_master_file(); loaded && !the_master.ob)
        inaugurate_new_master(*loaded);
    if (reload.old_master)
        assert_master_ob_loaded();
    std::fputs("Reloading done.\n", stderr);
}

void revive_master()
{
    if (reload.old_master)
        install_master(std::exchange(reload.old_master, nullptr));
    reload.failed = false;

    object& master = *the_master.ob;
    while (object* const half_made = find_object(master.c_name()))
        destruct_without_master(*half_made);
    const bool intact = revive_object(master);
    if (this_job.current_object == &loading.master_placeholder)
        this_job.current_object = &master;

    push_integer(intact ? 1 : 0);
    apply_function("reactivate_destructed_master", master, 1);
    push_integer(intact ? REVIVED_INTACT : REVIVED_CLEARED);
    apply_function("inaugurate_master", master, 1);
    std::fputs("Old master reactivated.\n", stderr);
}

} // namespace

void assert_master_ob_loaded()
{
    if (if_alive(the_master.ob))
        return;
    if (reload.old_master || reload.failed)
        revive_master();
    else if (the_master.ob)
        reload_master();
}

void reset_master_reload()
{
    reload = {};
}

} // namespace corvane
