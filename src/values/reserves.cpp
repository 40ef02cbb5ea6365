/*
 * Frees reserve blocks when an allocation fails and allocates them again later.
 * give_up_a_reserve() goes from the user reserve up to the system reserve, as far as
 * memory.privilege allows. spend() leaves a null block behind, by which fill() knows what to
 * replace. With nothing left to spend, system privilege ends the program and the other levels see
 * their allocation fail.
 */
#include "values/reserves.h"

#include "values/allocator.h"
#include "values/gc_services.h"
#include "values/main_loop_jobs.h"
#include "values/raw_writers.h"
#include "values/runtime_error.h"
#include "values/scoped_value.h"

#include <cstdlib>
#include <unistd.h>

namespace corvane {
namespace {

constexpr int status_out_of_memory = 2;
constexpr int status_out_of_memory_while_ending = 3;

constexpr int minutes_without_vital_reserve = 1;
constexpr int minutes_without_user_reserve = 6;

bool spend(memory_reserve& reserve, memory_privilege needed, const char* name)
{
    if (memory.privilege < needed || !reserve.block)
        return false;
    free_block(std::exchange(reserve.block, nullptr));
    write_format(STDERR_FILENO, "Temporary out of MEMORY. Freeing %s reserve.\n", {name});
    return true;
}

[[noreturn]] void end_for_want_of_memory()
{
    // Set first: should print_call_trace() run short of memory, give_up_a_reserve() exits at once
    // instead of coming back here.
    memory.ending_for_want_of_memory = true;
    write_text(STDERR_FILENO, "Totally out of MEMORY.\n");
    print_call_trace();
    std::exit(status_out_of_memory);
}

/// False when the reserve is wanted and cannot be had.
bool fill(memory_reserve& reserve)
{
    if (reserve.size <= 0 || reserve.block)
        return true;
    // A missing reserve fails nobody's work, so it must not make the master's answers look like a shortage.
    const scoped_value keep_flag{memory.exhausted, memory.exhausted};
    reserve.block = allocate_block(static_cast<std::size_t>(reserve.size));
    return reserve.block != nullptr;
}

} // namespace

void allocate_memory_reserves()
{
    fill(memory.system_reserve);
    fill(memory.master_reserve);
    fill(memory.user_reserve);
}

void refill_memory_reserves()
{
    // At system privilege a failed fill could end the program or spend a reserve that was just
    // filled.
    memory.privilege = memory_privilege::user;
    // The user reserve goes last, since filling the other two may spend it.
    if (!fill(memory.system_reserve) || !fill(memory.master_reserve))
        memory.slow_shutdown_minutes = minutes_without_vital_reserve;
    else if (!fill(memory.user_reserve))
        memory.slow_shutdown_minutes = minutes_without_user_reserve;
}

void gc_mark_memory_reserves()
{
    // Copies will do, since only the address of the block is marked.
    for (const memory_reserve& reserve : {memory.user_reserve, memory.master_reserve, memory.system_reserve}) {
        if (reserve.block)
            gc_mark_block(reserve.block);
    }
}

bool give_up_a_reserve()
{
    if (memory.ending_for_want_of_memory)
        std::exit(status_out_of_memory_while_ending);
    request_garbage_collection();

    if (spend(memory.user_reserve, memory_privilege::user, "user") ||
        spend(memory.master_reserve, memory_privilege::master, "master") ||
        spend(memory.system_reserve, memory_privilege::system, "system"))
        return true;

    // At user privilege the other two reserves may still be held at this point, yet the allocation
    // fails.
    if (memory.privilege == memory_privilege::system)
        end_for_want_of_memory();
    memory.exhausted = true;
    return false;
}

} // namespace corvane
