// What the compiler needs of the running game. Defined by world/.
#pragma once

#include "values/svalue.h"

#include <optional>

namespace corvane {

/// The object of that name with its program in memory, or null. Raises when there is no room for the program.
object* find_loaded_object(std::string_view name);

/// A closure literal as an initial value. It belongs to whoever asked for the load until the loader binds it to the new
/// object. Raises when memory is short.
[[nodiscard]] svalue make_initial_closure(int literal);

std::int32_t compile_time();

/// Tells the master, and for a file's first error its wizard's record too. Runs VXC code, but never raises.
void pass_on_compile_error(const char* file, int line, const char* message, bool is_first);

/// The master's answer to get_simul_efun, if any. It lasts until the next apply. Runs VXC code.
const svalue* ask_master_for_simul_efun_files();

/// The number with which the master answers whether the file being compiled may reach past the nomask simul_efun
/// `name`; 1 while there is no master. Runs VXC code, but never raises.
std::optional<int> ask_master_for_bypass(shared_string name);

/// Runs `work`, which runs no VXC code. False when it raised an error, which then goes unreported.
bool run_without_raising(void (*work)(void* context), void* context);

template <typename Work>
bool run_without_raising(Work work)
{
    return run_without_raising([](void* context) { (*static_cast<Work*>(context))(); }, &work);
}

} // namespace corvane
