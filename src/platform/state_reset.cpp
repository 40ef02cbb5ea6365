#include "platform/state_reset.h"

#include "platform/devices.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/serial_port.h"
#include "platform/signals.h"
#include "platform/stray_output.h"
#include "platform/terminal.h"

namespace corvane {

void reset_platform_state()
{
    // The terminal before the stray output: giving it back prints what the consoles did not take, which must not land
    // in the game's screen.
    reset_terminal();
    reset_stray_output();
    reset_screen();
    reset_keyboard();
    reset_serial_ports();
    reset_devices();
    reset_signals();
}

} // namespace corvane
