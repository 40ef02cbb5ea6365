/*
 * State that host code keeps between calls returns to its first value, by assignment here or
 * through a reset function; new state must be added by hand.
 */
#include "host/state_reset.h"

#include "host/alarm.h"
#include "host/channel_device.h"
#include "host/channels.h"
#include "host/console_display.h"
#include "host/console_keys.h"
#include "host/consoles.h"
#include "host/real_paths.h"
#include "host/serial_lines.h"

namespace corvane {

void reset_host_state()
{
    alarm_clock = {};
    channel_error = {};
    reset_channels();
    consoles = {};
    reset_console_display();
    reset_console_keys();
    reset_real_paths();
    reset_serial_lines();
}

} // namespace corvane
