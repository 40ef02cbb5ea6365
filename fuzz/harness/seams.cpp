#include "harness/seams.h"

#include "harness/stand_in.h"
#include "harness/target.h"
#include "interpreter/efun_arguments.h"
#include "interpreter/efuns.h"
#include "platform/clock.h"
#include "platform/devices.h"
#include "platform/programs.h"
#include "platform/screen.h"
#include "platform/terminal.h"

#include <cstdlib>

// These take the place of whole files of the platform library.
namespace corvane {

std::int64_t time_of_day_microseconds()
{
    return simulated_microseconds;
}

std::int64_t steady_microseconds()
{
    return simulated_microseconds;
}

void poll_devices(std::chrono::milliseconds patience)
{
    simulated_microseconds += std::chrono::microseconds{patience}.count();
}

void drain_serial_ports() {}

/// The clock starts again where a new process starts it.
void reset_devices()
{
    simulated_microseconds = first_simulated_microseconds;
}

int run_program(std::initializer_list<const char*>, std::chrono::seconds)
{
    return -1;
}

void run_on_terminal(const char*) {}

} // namespace corvane

// And these of single functions, through the linker's --wrap.
STAND_IN(corvane::screen_rows, "_ZN7corvane11screen_rowsEv", wrapped_screen_rows, real_screen_rows);
STAND_IN(corvane::efun_shutdown, "_ZN7corvane13efun_shutdownEPNS_6svalueE", wrapped_efun_shutdown, real_efun_shutdown);
STAND_IN(corvane::restore_terminal, "_ZN7corvane16restore_terminalEv", wrapped_restore_terminal, real_restore_terminal);
STAND_IN(std::_Exit, "_Exit", wrapped_exit_at_once, real_exit_at_once);

int wrapped_screen_rows()
{
    return corvane::simulated_screen_rows;
}

corvane::svalue* wrapped_efun_shutdown(corvane::svalue* sp)
{
    return corvane::drop_arguments(sp);
}

// Every way out gives the terminal back first, and then says why: a fatal error, for one, prints its message and the
// call trace. So the end is a finding only once the driver has said its last, in _Exit or, for exit(), in the handler
// that the sandbox leaves to run last.
void wrapped_restore_terminal()
{
    corvane::driver_is_ending = true;
}

void wrapped_exit_at_once(int) noexcept
{
    corvane::report_finding("the driver is about to end");
}
