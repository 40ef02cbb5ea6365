// Reading and writing the files of the mudlib: the work behind the file efuns. Every path here has been validated.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

/// Sends `count` lines (at most 50, which 0 also means) from line `start` on to the command giver. Returns how many.
int print_file(const std::string& path, int start, int count);

/// Sends the last lines of a regular file to the command giver.
bool print_file_tail(const std::string& path);

/// `count` lines from line `start` on, with unprintable bytes as blanks; none when they pass 50000 bytes.
/// A count of 0 means all, and -1 as much as fits.
std::optional<std::string> read_file(const std::string& path, int start, int count);

/// Up to `length` bytes, and only as far as the first NUL. A negative `start` counts from the end.
std::optional<std::string> read_bytes(const std::string& path, int start, int length);

/// Appends. Raises when the file cannot be opened. When the file does not take all of the text, it is left as it was,
/// the command giver is told, and the answer is false.
bool write_file(const std::string& path, std::string_view text);

/// Overwrites or extends an existing file. A negative `start` counts from the end.
bool write_bytes(const std::string& path, int start, std::string_view bytes);

} // namespace corvane
