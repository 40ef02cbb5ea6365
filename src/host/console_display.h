// The operator's screen, composed afresh whenever something has changed: the
// shown console's output area, its status bar, and the selected history line.
#pragma once

#include "platform/screen.h"

#include <vector>

namespace corvane {

std::vector<screen_row> compose_console_picture();

/// Shows what has changed, the driver's own output included. Unless `idle`, only as often as an eye can follow.
void update_display(bool idle);

/// Puts the help text in place of the output area, until the next update_display.
void show_help_screen();

/// Forgets when the screen was drawn, so that the next update_display may draw at once, as at program start.
void reset_console_display();

} // namespace corvane
