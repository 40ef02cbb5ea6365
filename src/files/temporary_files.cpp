/*
 * Makes uniquely named files beside a target, and clears such files away by walking the directory
 * tree. Both sides share the prefix and the length of the random part, so a change to either
 * constant leaves older files unrecognised.
 */
#include "files/temporary_files.h"

#include "host/file_names.h"
#include "values/messages.h"

#include <cstdlib>
#include <ftw.h>
#include <unistd.h>

namespace corvane {
namespace {

constexpr std::string_view temporary_prefix = "..new-";
constexpr std::string_view random_part = "XXXXXX";

/// Directories that the walk may hold open at once.
constexpr int open_directories = 16;

bool is_temporary_name(std::string_view name)
{
    return name.size() == temporary_prefix.size() + random_part.size() && name.starts_with(temporary_prefix);
}

/// `path` begins with "./".
int remove_if_left_over(const char* path, const struct stat*, int kind, FTW* place)
{
    if (kind == FTW_F && is_temporary_name(path + place->base) && ::unlink(path) == 0)
        write_debug_log("Removed %s, left by a driver that was stopped while writing it.\n", path + 2);
    // Zero even when unlink failed, because any other result would end the walk.
    return 0;
}

} // namespace

open_file make_temporary_beside(const std::string& path, std::string& name)
{
    name = path.substr(0, path.size() - last_path_component(path).size());
    // mkostemp overwrites the X's in place, so afterwards `name` holds the real file name.
    name.append(temporary_prefix).append(random_part);
    return open_file{::mkostemp(name.data(), O_CLOEXEC)};
}

void remove_leftover_temporary_files()
{
    ::nftw(".", remove_if_left_over, open_directories, FTW_PHYS);
}

} // namespace corvane
