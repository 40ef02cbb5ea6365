/*
 * Keeps a game going from one input to the next. enter_sandbox builds the directory once in a
 * process and starts a game when none runs; the calls that follow work on that game, either as
 * single jobs through run_job or by turning the main loop until its clock moves. sweep_sandbox
 * then takes away what the input made, and whatever the collections freed on the way decides
 * whether it leaked. Relative paths count from the current directory that make_directory sets, so
 * enter_sandbox has to come before everything else.
 */
#include "harness/sandbox.h"

#include "compiler/simul_efuns.h"
#include "harness/seams.h"
#include "harness/target.h"
#include "host/consoles.h"
#include "interpreter/apply.h"
#include "interpreter/master.h"
#include "lexer/auto_include.h"
#include "users/connections.h"
#include "values/block_marks.h"
#include "values/main_loop_jobs.h"
#include "world/destruction.h"
#include "world/heart_beat.h"
#include "world/loader.h"
#include "world/object_list.h"
#include "world/random.h"
#include "world/start_up.h"

#include <filesystem>
#include <fstream>

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

namespace corvane {
namespace {

namespace fs = std::filesystem;

/// Small budgets, so that an input which uses them up is soon over.
constexpr const char* game_options[] = {"-m.", "-Mfuzz/master", "-E20000", "--max_malloced", "4000000"};
// 4 << 20 is 4,194,304 bytes. It bounds each file by itself, not their sum.
constexpr rlim_t largest_file = 4 << 20;

fs::path sandbox_directory;

/// Where the collections report what they free. It outlasts the games.
int garbage_report = -1;

bool game_is_running = false;

void make_directory()
{
    // mkdtemp writes the chosen name over the six X's, so it needs a string that it may change.
    std::string name = fs::temp_directory_path() / "corvane-fuzz-XXXXXX";
    if (!mkdtemp(name.data()))
        throw std::system_error{errno, std::generic_category(), name};
    sandbox_directory = fs::absolute(name);
    std::atexit([] { fs::remove_all(sandbox_directory); });

    fs::current_path(sandbox_directory);
    // With `recursive` alone, fs::copy throws when a file is there already, so the two trees may
    // share directories but no file.
    for (const char* mudlib : {CORVANE_SOURCE_DIR "/tests/mudlib", CORVANE_SOURCE_DIR "/fuzz/mudlib"})
        fs::copy(mudlib, ".", fs::copy_options::recursive);
    fs::create_directory("scratch");
    fs::create_symlink("/dev/null", "debug.log");
    write_sandbox_file("serial", "");
}

/// The game is to find no terminal and no serial line, and is not to fill the disk.
void shut_out_the_host()
{
    const rlimit file_size{largest_file, largest_file};
    if (!std::freopen("/dev/null", "r", stdin) || unsetenv("SERIAL") != 0 || setrlimit(RLIMIT_FSIZE, &file_size) != 0)
        throw std::system_error{errno, std::generic_category()};
}

template <typename Job>
bool run_job(const Job& job)
{
    reset_eval_cost();
    const bool completed = run_isolated_job(job);
    clear_top_level_state();
    return completed;
}

/// A target whose own code does not compile would find nothing, and say so.
void load_fixtures()
{
    // "?" cannot be the name of an LPC function. The call is there for the loading that comes
    // before it.
    for (const fs::directory_entry& entry : fs::directory_iterator{"fuzz"}) {
        if (!call_in_sandbox(entry.path().c_str(), "?"))
            report_finding("a file of fuzz/mudlib does not load");
    }
}

// A blueprint "room/hall" has the program "room/hall.c" and stays; a clone "room/hall#12" does not
// match and goes. The flag is tested first, so that the program of a swapped object is not read.
bool is_mudlib_blueprint(const object& ob)
{
    const std::string name = ob.c_name();
    return !ob.has(O_SWAPPED) && !name.starts_with("scratch") && name + ".c" == ob.program->c_name();
}

void destruct_what_the_input_made()
{
    for (object* ob = objects.list; ob;) {
        // Steps on before the candidate is destructed, so that next_all is not read from an object
        // that is gone.
        object& candidate = *std::exchange(ob, ob->next_all);
        if (!is_mudlib_blueprint(candidate))
            destruct_without_master(candidate);
    }
}

void reset_master()
{
    free_auto_include_string();
    apply_master_ob("clear_hooks", 0);
    apply_master_ob("take_compile_log", 0);
    if (!simul_efuns.simul_efun_object)
        load_simul_efun_table();
}

/// What the collections have reported since the last call.
std::string take_garbage_report()
{
    // The offset is the length of what was written since the last rewind, because pread does not
    // move it. After a report of 120 bytes, one of 30 overwrites the beginning and is read as 30,
    // though the file is still 120 long.
    std::string report(static_cast<std::size_t>(lseek(garbage_report, 0, SEEK_CUR)), '\0');
    if (pread(garbage_report, report.data(), report.size(), 0) < 0 || lseek(garbage_report, 0, SEEK_SET) != 0)
        throw std::system_error{errno, std::generic_category()};
    return report;
}

} // namespace

void enter_sandbox()
{
    if (sandbox_directory.empty()) {
        // Registered first, so that it runs last, after the sandbox is removed.
        std::atexit([] {
            if (driver_is_ending)
                report_finding("the driver is about to end");
        });
        make_directory();
        shut_out_the_host();
        garbage_report = memfd_create("garbage", 0);
    }
    if (!game_is_running) {
        // Handed over for every game, since leave_sandbox sets the driver back to its state at
        // program start.
        block_marks.gcollect_outfd = garbage_report;
        start_game(game_options);
        setup_ipc();
        run_job(run_heart_beat_cycle);
        load_fixtures();
        game_is_running = true;
    }
    // Seeded for a game that goes on, too, so that the numbers an input draws do not depend on the
    // inputs before it.
    seed_random(1);
}

void leave_sandbox()
{
    if (std::exchange(game_is_running, false))
        reset_driver_state();
}

void write_sandbox_file(const char* name, std::string_view contents)
{
    std::ofstream{name, std::ios::binary} << contents;
}

bool call_in_sandbox(const char* file, const char* function, std::span<const std::string_view> arguments)
{
    return run_job([&] {
        assert_master_ob_loaded();
        this_job.current_object = the_master.ob;
        object* const ob = find_or_load_object(file);
        if (!ob)
            return;
        // Pushed only once the object is found, so that the early return leaves no arguments on
        // the stack.
        for (const std::string_view argument : arguments)
            push_malloced_copy(argument);
        apply_top_level(function, *ob, static_cast<int>(arguments.size()));
    });
}

void run_until_idle()
{
    // A turn that polls without patience leaves the clock alone, and the loop goes on. One that
    // waits 2 seconds takes it from 1'000'000'000 to 1'002'000'000 and is the last.
    for (const std::int64_t start = simulated_microseconds; simulated_microseconds == start;)
        run_isolated_job(run_turn);
}

void type_at_console(int index, std::string_view bytes)
{
    console& seat = consoles.all[index];
    seat.connect_request = (consoles.connected & channel_bit(index)) == 0;
    seat.type_ahead += bytes;
    run_until_idle();
}

void hang_up_console(int index)
{
    if ((consoles.connected & channel_bit(index)) == 0)
        return;
    consoles.all[index].hang_up_requested = true;
    run_until_idle();
}

void collect_in_sandbox()
{
    request_garbage_collection();
    run_until_idle();
}

void sweep_sandbox(cycles left_behind)
{
    // Users go first, while their objects still exist, and the collection comes last, when nothing
    // should hold on to what the input made.
    for (int index = 0; index < console_count; ++index)
        hang_up_console(index);
    run_job(destruct_what_the_input_made);
    run_job(reset_master);
    for (const fs::directory_entry& entry : fs::directory_iterator{"scratch"})
        fs::remove_all(entry);

    collect_in_sandbox();
    // Taken even when cycles are possible, because what stayed in the report would be charged to
    // the next input.
    const std::string garbage = take_garbage_report();
    if (left_behind == cycles::impossible && !garbage.empty()) {
        std::fwrite(garbage.data(), 1, garbage.size(), stderr);
        report_finding("the input has leaked memory");
    }
}

} // namespace corvane
