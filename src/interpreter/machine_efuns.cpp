// What the machine tells about itself and the process that it runs in.
#include "interpreter/efun_arguments.h"

#include <sys/resource.h>

namespace corvane {
namespace {

std::int32_t milliseconds(const timeval& time)
{
    return static_cast<std::int32_t>(time.tv_sec * 1000 + time.tv_usec / 1000);
}

/// A fatal error when the running function has lost arguments or locals. It may have more on the stack than those:
/// game code can put a break point in the middle of an expression, and must not end the driver with that.
void check_frame_stack_pointer(const svalue* sp)
{
    const function_header function{machine.control_sp->function_header};
    const bool runs_compiled_function = machine.current_program && machine.current_program->contains(function.position);
    if (runs_compiled_function && sp < machine.frame_pointer + function.argument_count() + function.local_count() - 1)
        fatal_error("Bad stack pointer.\n");
}

} // namespace

svalue* efun_get_eval_cost(svalue* sp)
{
    return replace_with_int(sp, wrapping_negate(evaluation.cost));
}

svalue* efun_rusage(svalue* sp)
{
    constexpr int figure_count = 16;
    struct rusage usage {};
    if (getrusage(RUSAGE_SELF, &usage) != 0)
        return replace_with_int(sp, 0);
    array& figures = allocate(figure_count);
    figures[0] = int_value(milliseconds(usage.ru_utime));
    figures[1] = int_value(milliseconds(usage.ru_stime));
    return replace_with_array(sp, figures);
}

svalue* efun_break_point(svalue* sp)
{
    check_frame_stack_pointer(sp);
    return sp;
}

} // namespace corvane
