// The efuns over files. A name that the master refuses is no error: each has its own answer for that.
#include "files/directories.h"
#include "files/file_contents.h"
#include "files/file_moves.h"
#include "files/paths.h"
#include "files/save_file.h"
#include "interpreter/efun_arguments.h"

#include <sys/stat.h>
#include <unistd.h>

namespace corvane {
namespace {

// The umask of the process can still take bits away from these.
constexpr mode_t new_directory_permissions = 0770;

// Gives the name that the master settled on, which may differ from the one asked for, so callers
// must use only the result. Empty when the master refuses; a name that is illegal afterwards
// raises instead.
std::optional<std::string> readable(std::string_view path, const char* caller)
{
    return validate_path_with_master(path, *this_job.current_object, caller, file_access::read);
}

std::optional<std::string> writable(std::string_view path, const char* caller)
{
    return validate_path_with_master(path, *this_job.current_object, caller, file_access::write);
}

// An empty text stays a string, so game code can tell an empty result from the 0 of a refusal or a
// failed read.
svalue* replace_with_text_or_zero(svalue* sp, const std::optional<std::string>& text)
{
    return text ? replace_with_string(sp, *text) : replace_with_int(sp, 0);
}

/// The arguments of the efuns that read a part of a file.
struct file_part {
    std::string_view name;
    std::int32_t start;
    std::int32_t count;
};

// Numbers that were left out become 0, which print_file takes as 50 lines and read_file as all of
// them.
file_part file_part_arguments(svalue* sp)
{
    return {string_argument(sp, 1), optional_int_argument(sp, 2, 0), optional_int_argument(sp, 3, 0)};
}

} // namespace

// The master is told "print_file", not the name of the efun, and a changed string here would
// change what its rules see. A refusal answers 0, as if no line had been sent.
svalue* efun_cat(svalue* sp)
{
    const auto [name, start, count] = file_part_arguments(sp);
    const auto path = readable(name, "print_file");
    return replace_with_int(sp, path ? print_file(*path, start, count) : 0);
}

svalue* efun_tail(svalue* sp)
{
    const auto path = readable(string_argument(sp, 1), "tail");
    return replace_with_truth(sp, path && print_file_tail(*path));
}

svalue* efun_read_file(svalue* sp)
{
    const auto [name, start, count] = file_part_arguments(sp);
    const auto path = readable(name, "read_file");
    return replace_with_text_or_zero(sp, path ? read_file(*path, start, count) : std::nullopt);
}

svalue* efun_read_bytes(svalue* sp)
{
    const auto [name, start, count] = file_part_arguments(sp);
    const auto path = readable(name, "read_bytes");
    return replace_with_text_or_zero(sp, path ? read_bytes(*path, start, count) : std::nullopt);
}

svalue* efun_write_file(svalue* sp)
{
    const auto name = string_argument(sp, 1);
    const auto text = string_argument(sp, 2);
    const auto path = writable(name, "write_file");
    return replace_with_truth(sp, path && write_file(*path, text));
}

svalue* efun_write_bytes(svalue* sp)
{
    const auto name = string_argument(sp, 1);
    const auto start = int_argument(sp, 2);
    const auto bytes = string_argument(sp, 3);
    const auto path = writable(name, "write_bytes");
    return replace_with_truth(sp, path && write_bytes(*path, start, bytes));
}

// A refused name answers as a missing file does, so the caller cannot tell the two apart.
svalue* efun_file_size(svalue* sp)
{
    const auto path = readable(string_argument(sp, 1), "file_size");
    return replace_with_int(sp, path ? file_size(*path) : size_of_missing_file);
}

svalue* efun_get_dir(svalue* sp)
{
    const auto name = string_argument(sp, 1);
    const auto flags = int_argument(sp, 2);
    const auto path = readable(name, "get_dir");
    return replace_with(sp, path ? get_dir(*path, flags) : int_value(0));
}

svalue* efun_rm(svalue* sp)
{
    const auto path = writable(string_argument(sp, 1), "remove_file");
    return replace_with_truth(sp, path && ::unlink(path->c_str()) == 0);
}

// Makes only the last directory of the path: its parents must exist, and a name already in use
// answers false.
svalue* efun_mkdir(svalue* sp)
{
    const auto path = writable(string_argument(sp, 1), "mkdir");
    return replace_with_truth(sp, path && ::mkdir(path->c_str(), new_directory_permissions) == 0);
}

// The host refuses a directory that still has entries, which answers false.
svalue* efun_rmdir(svalue* sp)
{
    const auto path = writable(string_argument(sp, 1), "rmdir");
    return replace_with_truth(sp, path && ::rmdir(path->c_str()) == 0);
}

/// Unlike the others, answers 0 for success.
svalue* efun_rename(svalue* sp)
{
    const auto old_name = string_argument(sp, 1);
    const auto new_name = string_argument(sp, 2);
    const auto source = writable(old_name, "do_rename");
    // The master is asked about the new name only after it has allowed the old one.
    const auto destination = source ? writable(new_name, "do_rename") : std::nullopt;
    const bool moved = destination && move_file(*source, *destination);
    // A refusal and a directory that cannot be moved both answer 1; other failures raise in
    // move_file.
    return replace_with_int(sp, moved ? 0 : 1);
}

svalue* efun_save_object(svalue* sp)
{
    save_object(*this_job.current_object, string_argument(sp, 1));
    return drop_arguments(sp);
}

// There is no readable() here because restore_object asks the master itself, and raises on a
// refusal.
svalue* efun_restore_object(svalue* sp)
{
    return replace_with_truth(sp, restore_object(*this_job.current_object, string_argument(sp, 1)));
}

} // namespace corvane
