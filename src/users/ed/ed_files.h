// Reading and writing the editor's files. A failure loses neither the text in the buffer nor the file that was there.
#pragma once

#include "files/paths.h"
#include "users/ed/ed_buffer.h"

namespace corvane {

/// The checked path for a command's argument: the current file when there is none. None when the command is to fail.
std::optional<std::string> ed_get_file_name(ed_buffer& editor, std::string_view argument, file_access access);

/// Inserts the lines of a file behind line `after`, all or none. The last of them becomes current.
ed_result ed_read_file(ed_buffer& editor, const std::string& path, int after);

enum class write_mode { replace, append };

ed_result ed_write_file(ed_buffer& editor, const std::string& path, int first, int last, write_mode mode);

} // namespace corvane
