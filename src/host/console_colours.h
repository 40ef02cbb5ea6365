// The attributes that the consoles draw with: those the operator chose through
// the environment, and what the colour escape sequences make of them.
#pragma once

#include "platform/screen.h"

#include <optional>

namespace corvane {

struct console_colours {
    video_adapter adapter = video_adapter::colour;
    std::uint8_t text_attribute = attribute::foreground;
    std::uint8_t bar_attribute = attribute::background;
    std::optional<std::uint8_t> bold_attribute; ///< Without one, bold is the intense form of the current colour.
};

/// From MUD_MODE, and from the colour letters in MUD_SCREEN, MUD_BAR and MUD_BOLD.
console_colours colours_from_environment();

/// What one parameter of "ESC [ ... m" makes of the attribute `current`.
std::uint8_t apply_graphic_rendition(int parameter, std::uint8_t current, const console_colours& colours);

} // namespace corvane
