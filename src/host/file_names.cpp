/*
 * Applies the DOS naming rules to the text of a path, without asking whether the file exists; only
 * the comparison of two files goes to the host.
 */
#include "host/file_names.h"

#include <algorithm>
#include <array>
#include <sys/stat.h>

namespace corvane {
namespace {

constexpr std::array<std::string_view, 12> device_names{"NUL",  "CON",  "PRN",  "AUX",  "COM1", "COM2",
                                                        "COM3", "COM4", "LPT1", "LPT2", "LPT3", "LPT4"};

char to_upper_case(char character)
{
    return character >= 'a' && character <= 'z' ? static_cast<char>(character - 'a' + 'A') : character;
}

bool names_equal_ignoring_case(std::string_view first, std::string_view second)
{
    return std::ranges::equal(first, second, {}, to_upper_case, to_upper_case);
}

bool is_device_name(std::string_view name)
{
    return std::ranges::any_of(device_names, [&](auto device) { return names_equal_ignoring_case(name, device); });
}

} // namespace

std::string_view last_path_component(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool is_legal_dos_file_name(std::string_view path)
{
    const std::string_view name = last_path_component(path);
    // Backslash and colon are refused anywhere in the path, but dots are counted in its last part
    // alone: "a.b/c.d" passes, "a.b.c" does not.
    return path.find_first_of("\\:") == std::string_view::npos && !is_device_name(name) &&
           std::ranges::count(name, '.') <= 1;
}

bool is_same_dos_file(const char* first, const char* second)
{
    struct stat first_status {};
    struct stat second_status {};
    // An inode number is unique only within its device, so both must match. stat() follows links,
    // so a link equals its target; a missing file equals nothing, not even itself.
    return ::stat(first, &first_status) == 0 && ::stat(second, &second_status) == 0 &&
           first_status.st_dev == second_status.st_dev && first_status.st_ino == second_status.st_ino;
}

} // namespace corvane
