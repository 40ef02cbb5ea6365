/*
 * Turns the operator's letters into attribute bytes, and folds escape parameters into the current
 * attribute one at a time. The result for one parameter is meant as the input for the next, so
 * their order matters: a reset discards what came before it.
 */
#include "host/console_colours.h"

#include <cstdlib>
#include <string_view>

namespace corvane {
namespace {

using namespace attribute;

enum rendition { reset = 0, bold = 1, faint = 2, underline = 4, blinking = 5, blinking_inverse = 6, inverse = 7 };
constexpr int first_foreground = 30;
constexpr int first_background = 40;
constexpr int colour_count = 8;

// Indexed by the last digit of the parameter: 33 gives entry 3, red and green together.
constexpr std::uint8_t ansi_colours[colour_count] = {0,    red,        green,        red | green,
                                                     blue, red | blue, green | blue, red | green | blue};

std::optional<std::uint8_t> attribute_from(const char* variable)
{
    // A letter's place is its bit number: r is bit 2 and i bit 3, so "ri" gives 4 + 8 = 12.
    // Letters not in the list are skipped.
    constexpr std::string_view letter_of_bit = "bgriBGRf";
    const char* letters = std::getenv(variable);
    if (letters == nullptr)
        return std::nullopt;
    std::uint8_t bits = 0;
    for (const char letter : std::string_view{letters}) {
        if (const std::size_t bit = letter_of_bit.find(letter); bit != std::string_view::npos)
            bits |= 1U << bit;
    }
    return bits;
}

std::uint8_t apply_colour(int parameter, std::uint8_t current)
{
    if (parameter >= first_foreground && parameter < first_foreground + colour_count)
        return (current & ~foreground) | ansi_colours[parameter - first_foreground];
    if (parameter >= first_background && parameter < first_background + colour_count)
        return (current & ~background) | ansi_colours[parameter - first_background] << background_shift;
    return current;
}

} // namespace

console_colours colours_from_environment()
{
    console_colours colours;
    colours.bold_attribute = attribute_from("MUD_BOLD");
    // In mono mode MUD_SCREEN and MUD_BAR are not read, so the default attributes stay; MUD_BOLD
    // counts either way.
    if (const char* mode = std::getenv("MUD_MODE"); mode && std::string_view{mode} == "mono") {
        colours.adapter = video_adapter::monochrome;
    } else {
        colours.text_attribute = attribute_from("MUD_SCREEN").value_or(colours.text_attribute);
        colours.bar_attribute = attribute_from("MUD_BAR").value_or(colours.bar_attribute);
    }
    return colours;
}

std::uint8_t apply_graphic_rendition(int parameter, std::uint8_t current, const console_colours& colours)
{
    switch (parameter) {
    case reset:
        return colours.text_attribute;
    case bold:
        // A chosen bold attribute replaces the whole byte, so colours set before it are lost.
        return colours.bold_attribute.value_or(current | intense);
    case faint:
        return current & ~intense;
    case underline:
        return current | blue;
    case blinking:
        return current | blink;
    case blinking_inverse:
        // The complement turns over all eight bits, intense included, before blink is forced on.
        return ~current | blink;
    case inverse:
        return ~current & ~blink;
    default:
        return apply_colour(parameter, current);
    }
}

} // namespace corvane
