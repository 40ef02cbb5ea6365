// What a user sees when the game is ready for the next line.
#pragma once

#include "users/interactive.h"

namespace corvane {

/// Prints the command giver's prompt, unless an input_to is pending, and flushes all output.
void show_prompt();

/// The prompt of `ob`, which has a connection.
inline svalue& prompt_slot(object& ob)
{
    return ob.interactive->prompt;
}

/// Releases the user's prompt and makes it `text`, which must be static.
void set_prompt_text(interactive& user, const char* text);

} // namespace corvane
