/*
 * Brings the driver from the command line to a game that can run. start_game() goes through fixed
 * stages: streams and clock, early options, tables, the master, late options, simul efuns,
 * accounts and include directories, preloading. Each stage relies on those before it. A master
 * that cannot be loaded ends the program, whereas an error in one preloaded file is reported and
 * costs that file alone. reset_driver_state() undoes it all, so that the stages can run again in
 * the same process.
 */
#include "world/start_up.h"

#include "compat/init_file.h"
#include "compat/state_reset.h"
#include "compiler/simul_efuns.h"
#include "compiler/state_reset.h"
#include "config/settings.h"
#include "files/state_reset.h"
#include "files/temporary_files.h"
#include "host/state_reset.h"
#include "interpreter/master.h"
#include "interpreter/state_reset.h"
#include "lexer/includes.h"
#include "lexer/predefined_macros.h"
#include "lexer/state_reset.h"
#include "memory/state_reset.h"
#include "platform/signals.h"
#include "platform/state_reset.h"
#include "text/state_reset.h"
#include "users/state_reset.h"
#include "values/allocator.h"
#include "values/arena.h"
#include "values/array.h"
#include "values/messages.h"
#include "values/reserves.h"
#include "values/runtime_error.h"
#include "values/state_reset.h"
#include "world/debug_log.h"
#include "world/driver_clock.h"
#include "world/loader.h"
#include "world/object_names.h"
#include "world/random.h"
#include "world/state_reset.h"
#include "world/user_ids.h"
#include "world/wizlist.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace corvane {
namespace {

/// The debug log or the swap file would get the number of a closed stream, and with it all that is printed there.
void plug_closed_standard_streams()
{
    // open() gives the lowest free number, so the streams are tried in ascending order. With 0
    // open and 1 closed, the null device gets 1, as wanted.
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        // There is no message, since the error stream may be the one that is missing.
        if (fcntl(stream, F_GETFD) < 0 && open("/dev/null", O_RDWR) != stream)
            std::exit(EXIT_FAILURE);
    }
}

void print_banner()
{
    std::fprintf(stderr, "\tMSDOS %s Corvane %s%s %s Driver\n\tCompiled by Brannowick, %s\n", port_version,
                 driver_version, patch_level, compat_mode ? "Compat" : "Native", compile_date);
}

/// All of the heap's addresses are taken now, so that a limit on the address space shows at once, and not in mid-game.
void reserve_heap()
{
    // A negative setting counts as 0, and one above largest_arena as largest_arena. The message
    // below shows the number after this.
    const auto bytes = static_cast<std::size_t>(std::clamp<std::int64_t>(allocator.max_malloced, 0, largest_arena));
    if (!reserve_arena(bytes)) {
        std::fprintf(stderr, "Cannot reserve the %zu bytes of --max_malloced: %s\n", bytes, std::strerror(errno));
        std::exit(EXIT_FAILURE);
    }
}

// The heap comes first, since the reserves and tables take their memory from it. The lexer needs
// the master's name and the -D macros, so the early options must have been read.
void create_tables()
{
    reserve_heap();
    allocate_memory_reserves();
    create_shared_string_table();
    create_object_name_table();
    prepare_lexer(the_master.file_name, options.macros);
}

/// Ends the program when the mudlib, which is the current directory by now, has no path that can be read.
void require_current_directory()
{
    // Only whether the call succeeds matters; the path itself is not kept. A path that does not
    // fit in 2048 bytes with its final zero fails as well.
    char path[2048];
    if (!getcwd(path, sizeof path)) {
        std::perror("get(c)wd failed");
        fatal_error("must be able to obtain current directory name\n");
    }
}

void load_master()
{
    // There is no master yet to act as the current object while it is being loaded, so a
    // placeholder takes that part.
    this_job.current_object = &loading.master_placeholder;
    run_start_up_load([] { the_master.ob = find_or_load_object(the_master.file_name); });
    // The load absorbs its errors, so a failure shows here as a null pointer.
    if (!the_master.ob) {
        std::fprintf(stderr, "The file %s must be loadable.\n", the_master.file_name);
        std::exit(EXIT_FAILURE);
    }
    // From now on the master acts, and the current object counts as a reference to it.
    this_job.current_object = &reference_object(*the_master.ob);
}

// Compat mode has no use for this function, hence the attribute.
[[maybe_unused]] wizlist_entry& ask_master_for_uid(const char* question)
{
    const svalue* answer = apply_master_ob(question, 0);
    if (!answer || answer->type != T_STRING) {
        std::fprintf(stderr, "%s() in %s does not work\n", question, the_master.file_name);
        std::exit(EXIT_FAILURE);
    }
    return add_wizlist_entry(answer->text());
}

void inaugurate_master()
{
    if constexpr (!compat_mode) {
        wizlist_entry& root = ask_master_for_uid("get_root_uid");
        // The master has its own uid before the second question is put to it.
        the_master.ob->uid = the_master.ob->euid = &root;
        user_ids.backbone = &ask_master_for_uid("get_bb_uid");
    }
    push_integer(0);
    apply_master_ob("inaugurate_master", 1);
}

void ask_master_to_preload(std::string_view file)
{
    push_malloced_copy(file);
    // The apply absorbs an error, which then shows only in that the function gave no answer.
    if (!apply_master_ob("preload", 1) && function_exists("preload", *the_master.ob))
        report_anomaly();
}

[[maybe_unused]] void preload_from_master()
{
    push_integer(options.epilog_count);
    svalue* answer = apply_master_ob("epilog", 1);
    if (!answer || answer->type != T_ARRAY)
        return;
    // The array is taken out of the answer and owned here, since the calls in the loop may
    // overwrite the answer.
    const owned_value files{take_value(*answer)};
    for (const svalue& file : files.get().as_array()) {
        // Elements that are no strings are passed over. Each file has its own budget and its own
        // isolation, so the list goes on after a failure.
        if (file.type == T_STRING)
            run_start_up_load([&] { ask_master_to_preload(file.text()); });
    }
}

// In native mode the epilog's answer names the files to preload. In compat mode the init file
// does, and the epilog follows with a fresh budget, no argument and its answer ignored.
void preload()
{
    reset_eval_cost();
    if constexpr (compat_mode) {
        preload_from_init_file();
        reset_eval_cost();
        apply_master_ob("epilog", 0);
    } else {
        preload_from_master();
    }
}

} // namespace

void report_anomaly()
{
    add_message("Anomaly in the fabric of world space.\n");
}

void start_game(command_line words)
{
    handle_host_signals();
    plug_closed_standard_streams();
    print_banner();
    seed_random(static_cast<std::uint32_t>(read_driver_clock()));
    world_clock.driver_time = read_driver_clock();
    the_master.file_name = default_master_file;
    // This also makes the mudlib the current directory, so what opens files by relative paths has
    // to come later.
    read_early_options(words);
    create_tables();
    require_current_directory();
    open_debug_log();
    remove_leftover_temporary_files();

    load_master();
    inaugurate_master();
    // These options call the master, which must therefore be loaded and inaugurated.
    read_late_options(words);
    load_simul_efun_table();
    // A late option or the loading of the simul efuns may have asked for a shutdown; the program
    // then ends before anything is preloaded.
    if (main_loop.shutdown_pending)
        std::exit(EXIT_FAILURE);
    read_wizlist_file();
    // Set before the preload, so that the preloaded files are compiled with the master's include
    // directories.
    set_include_dirs(apply_master_ob("define_include_dirs", 0));
    preload();
}

void reset_driver_state()
{
    reset_world_state();
    reset_users_state();
    // The swap file is known as this process's own by the lock that the files keep.
    reset_memory_state();
    reset_files_state();
    reset_text_state();
    if constexpr (compat_mode)
        reset_compat_state();
    reset_interpreter_state();
    reset_compiler_state();
    reset_lexer_state();
    // This starts the heap afresh. By now the parts above have forgotten their pointers into it.
    reset_values_state();
    reset_host_state();
    reset_platform_state();
}

} // namespace corvane
