// What the operator's keys do. A character is typed at the shown console; the
// extended keys switch consoles, scroll, step through the history, hang up, run
// programs and shut the game down. The help screen and a program hold up the
// whole game until the operator comes back.
#pragma once

#include "platform/keyboard.h"

namespace corvane {

/// What Alt-X calls.
void set_shutdown_key_action(void (*shut_down)());

/// Forgets what Alt-X calls, as at program start: set it again before a key is handled.
void reset_console_keys();

/// Acts on the waiting keys, up to the end of a line or an extended key. The rest stay with the terminal until the game
/// has caught up, so a paste of many lines does not overrun the type-ahead.
void poll_keys();

void handle_key(key_code code);

} // namespace corvane
