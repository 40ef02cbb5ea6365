#include "files/indent_program.h"

#include "files/open_file.h"
#include "platform/programs.h"

#include <sys/stat.h>
#include <unistd.h>

namespace corvane {
namespace {

/// The game stands still meanwhile, and text that is no program can keep the indenter busy for many minutes.
constexpr std::chrono::seconds patience{5};

bool exists(const std::string& path)
{
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

} // namespace

bool run_indent_program(const std::string& path)
{
    if (path.find('\'') != std::string::npos || is_locked_file(path))
        return false;

    const std::string backup = path + '~';
    const bool backup_is_not_ours = exists(backup);

    const bool looks_like_option = path.starts_with('-') || path.starts_with('+');
    const std::string argument = looks_like_option ? "./" + path : path;
    const bool succeeded = run_program({"indent", argument.c_str(), "-vxc"}, patience) == 0;

    // After a failure the indenter's backup may be the only whole copy.
    if (succeeded && !backup_is_not_ours)
        ::unlink(backup.c_str());
    return succeeded;
}

} // namespace corvane
