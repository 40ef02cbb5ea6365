// The line editor, as the rest of the driver sees it. A user is editing while
// the `ed_buffer` of its connection is set.
//
// Every apply and every message may run VXC code that disconnects or destructs
// the user, or starts another editor. So the functions below may be entered
// while a command is still running, and after any of them the caller looks anew
// whether the user is connected.
#pragma once

#include <optional>
#include <string_view>

namespace corvane {

struct ed_buffer;
struct interactive;
struct object;

/// Starts the editor for the command giver. When it ends, `exit_function` (if any) is called in the current object.
void ed_start(std::optional<std::string_view> file_name, std::optional<std::string_view> exit_function);

/// Takes one typed line, without its line end, from an editing user who is the command giver.
void ed_handle_line(interactive& user, std::string_view line);

/// For an editing user who is being disconnected or destructed: writes the text to where the master says, ends the
/// editor and calls its exit function. The user's `ed_buffer` is null before any VXC code runs. Errors in the
/// master and in the exit function are absorbed.
void ed_save_buffer_on_disconnect(interactive& user);

/// Ends the editor of an editing user without saving, and calls its exit function. For one being destructed.
void ed_exit(interactive& user);

/// Where the exit function will be called; null when there is none.
object* ed_exit_object(const ed_buffer& editor);

void ed_gc_clear_refs(ed_buffer& editor);

/// Marks the buffer's own block too.
void ed_gc_count_refs(ed_buffer& editor);

/// Forgets who was being forced out of the editor, as at program start.
void reset_ed();

} // namespace corvane
