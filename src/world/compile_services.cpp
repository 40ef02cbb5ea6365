#include "compiler/compile_services.h"

#include "interpreter/closure.h"
#include "interpreter/error_context.h"
#include "interpreter/master.h"
#include "world/driver_clock.h"
#include "world/loader.h"
#include "world/wizlist.h"

namespace corvane {

object* find_object_to_inherit(std::string_view name)
{
    return find_object(name);
}

svalue make_initial_closure(int literal)
{
    return make_unresolved_closure(literal, current_object ? *current_object : master_loading_placeholder);
}

std::int32_t compile_time()
{
    return driver_time;
}

void pass_on_compile_error(const char* file, int line, const char* message, bool is_first)
{
    report_compile_error(file, line, message);
    if (is_first)
        record_wizard_error(file, message, line);
}

bool run_without_raising(void (*work)(void* context), void* context)
{
    const error_context recovery{ERROR_CONTEXT_CATCH};
    try {
        work(context);
        return true;
    } catch (const error_jump&) {
        release_value(take_value(caught_error_value));
        return false;
    }
}

} // namespace corvane
