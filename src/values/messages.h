// Where any part of the driver may send text: to the command giver (defined
// by users/) and to the debug log (defined by world/).
#pragma once

#include <string_view>

namespace corvane {

/// Sends formatted text to the command giver. May run the receiver's catch_tell, and so any VXC code.
[[gnu::format(printf, 1, 2)]] void add_message(const char* format, ...);

/// As add_message with the format "%s".
void add_message_text(std::string_view text);

/// Appends to "debug.log" and flushes it.
[[gnu::format(printf, 1, 2)]] void write_debug_log(const char* format, ...);

struct debug_settings {
    /// How often the option -d was given.
    int level = 0;
};
inline debug_settings debugging;

} // namespace corvane
