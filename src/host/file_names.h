// The rules that DOS has for file names. They hold here too, so that a mudlib can move between the two.
#pragma once

#include <string_view>

namespace corvane {

/// What follows the last '/', or the whole path when there is none.
std::string_view last_path_component(std::string_view path);

/// No drive and no backslash; and the last component is no device and has one dot at most.
bool is_legal_dos_file_name(std::string_view path);

/// Whether both names lead to one existing file.
bool is_same_dos_file(const char* first, const char* second);

} // namespace corvane
