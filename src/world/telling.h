// Text for players and rooms. A connected receiver gets it through the output
// path, any other through its catch_tell. Either may run any VXC code, so a text
// that is passed in must not be one that such code can free.
#pragma once

#include "values/object_record.h"

#include <string_view>

namespace corvane {

/// Calls catch_tell in `ob` with a copy of `text`. False when it has no such function.
bool send_catch_tell(object& ob, std::string_view text);

/// Offers the connected `ob` a text that is on its way to it. True when its catch_tell took the text.
bool interactive_catch_tell(object& ob, std::string_view text);

/// Sends `text` to `ob`, connected or not, unless it is destructed.
void tell_object(object& ob, std::string_view text);

/// As tell_object, for a shared string that catch_tell gets as it is, with a reference of its own.
void tell_object(object& ob, shared_string text);

/// Sends the short text of `value` to the command giver.
void print_value_to_command_giver(const svalue& value);

/// Sends the printable part of `text` to every other user who is somewhere, and logs who shouted it.
void shout(std::string_view text);

} // namespace corvane
