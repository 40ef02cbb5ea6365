// What the compiler asks of the world above it (compiler/compile_services.h).
#include "compiler/compile_services.h"

#include "compiler/compile_errors.h"
#include "interpreter/closure.h"
#include "interpreter/error_context.h"
#include "interpreter/master.h"
#include "world/driver_clock.h"
#include "world/loader.h"
#include "world/wizlist.h"

namespace corvane {

object* find_loaded_object(std::string_view name)
{
    return find_object(name);
}

// The closure belongs to the current object. When no object is running, the loader's
// master_placeholder stands in as its owner.
svalue make_initial_closure(int literal)
{
    return make_unresolved_closure(literal,
                                   this_job.current_object ? *this_job.current_object : loading.master_placeholder);
}

std::int32_t compile_time()
{
    return world_clock.driver_time;
}

// Each error is reported, but only the first is also recorded for the wizard, so later errors do
// not replace it there.
void pass_on_compile_error(const char* file, int line, const char* message, bool is_first)
{
    report_compile_error(file, line, message);
    if (is_first)
        record_wizard_error(file, message, line);
}

const svalue* ask_master_for_simul_efun_files()
{
    return apply_master_ob("get_simul_efun", 0);
}

// Gives 1 when there is no master to ask, the master's own integer when it answers with one, and
// nothing when the call fails or the answer has another type.
std::optional<int> ask_master_for_bypass(shared_string name)
{
    if (!the_master.ob)
        return 1;
    // Made before anything is pushed, so that giving up here leaves no stray arguments on the
    // value stack.
    const shared_string file = share_string(compilation.current_file_name);
    if (!file)
        return std::nullopt;
    push_unowned_string("nomask simul_efun");
    push_value(shared_string_value(file));
    push_shared_string_ref(name);

    // A destructed master cannot be loaded again in the middle of a compile, so it gives no answer.
    const svalue* const answer = apply_with_error_recovery("privilege_violation", *the_master.ob, 3);
    return answer && answer->type == T_INT ? std::optional{answer->payload} : std::nullopt;
}

bool run_without_raising(void (*work)(void* context), void* context)
{
    return run_and_drop_error([=] { work(context); });
}

} // namespace corvane
