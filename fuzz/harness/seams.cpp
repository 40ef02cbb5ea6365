#include "harness/seams.h"

#include "harness/target.h"
#include "interpreter/efun_arguments.h"
#include "platform/clock.h"
#include "platform/devices.h"
#include "platform/programs.h"

// These take the place of whole files of the platform library.
namespace corvane {

std::int64_t time_of_day_microseconds()
{
    return simulated_microseconds;
}

void poll_devices(std::chrono::milliseconds patience)
{
    simulated_microseconds += std::chrono::microseconds{patience}.count();
}

void drain_serial_ports() {}

int run_program(std::initializer_list<const char*>, std::chrono::seconds)
{
    return -1;
}

void run_on_terminal(const char*) {}

} // namespace corvane

// And these of single functions, through the linker's --wrap.
extern "C" {

int __wrap__ZN7corvane11screen_rowsEv()
{
    return corvane::simulated_screen_rows;
}

corvane::svalue* __wrap__ZN7corvane13efun_shutdownEPNS_6svalueE(corvane::svalue* sp)
{
    return corvane::drop_arguments(sp);
}

// Every way out but exit(), which libFuzzer sees for itself, gives the terminal back first.
void __wrap__ZN7corvane16restore_terminalEv()
{
    corvane::report_finding("the driver is about to end");
}

} // extern "C"
