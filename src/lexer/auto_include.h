// The text that is read in front of every file that is compiled, though not of its include files.
#pragma once

#include <string_view>

namespace corvane {

/// Raises when memory is short.
void set_auto_include_string(std::string_view text);

void free_auto_include_string();

/// Puts the text in front of a file that has just been begun, and numbers its lines so that they end before line 1.
void push_auto_include_string();

void auto_include_gc_count_refs();

/// Forgets the text, as at program start, without releasing it.
void reset_auto_include();

} // namespace corvane
