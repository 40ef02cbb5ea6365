#include "host/real_paths.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane {
namespace {

/// As many as the host follows before it gives up with ELOOP.
constexpr int max_links = 40;

std::optional<std::string> real_path(const std::string& path)
{
    char buffer[PATH_MAX];
    if (!::realpath(path.c_str(), buffer))
        return std::nullopt;
    return std::string{buffer};
}

/// What the paths are judged against. reset_real_paths() gives it its first value again.
struct path_root {
    /// The mudlib directory: the current one from the first use on, which comes after start-up has changed into it.
    std::optional<std::string> root;
};
path_root mudlib;

const std::string& root_directory()
{
    if (!mudlib.root)
        mudlib.root = real_path(".").value_or("/");
    return *mudlib.root;
}

std::string joined(const std::string& directory, std::string_view name)
{
    return (directory == "/" ? "" : directory) + '/' + std::string{name};
}

std::optional<std::string> link_target(const std::string& path)
{
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
        return std::nullopt;
    std::string target(PATH_MAX, '\0');
    const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    target.resize(length < 0 ? 0 : static_cast<std::size_t>(length));
    return target;
}

/// The absolute path that `path` leads to; none when its links go round for ever. What does not exist is taken as
/// it stands, behind the real path of what does.
std::optional<std::string> resolved(std::string path, int& links_left)
{
    while (links_left-- > 0) {
        if (auto whole = real_path(path))
            return whole;
        const std::size_t slash = path.find_last_of('/');
        const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
        std::string parent = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
        if (name == "..")
            return std::nullopt;
        if (name.empty() || name == ".") {
            // "dir/" and "dir/." are where "dir" is.
            path = std::move(parent);
            continue;
        }

        std::optional<std::string> directory = real_path(parent);
        if (!directory && !(directory = resolved(std::move(parent), links_left)))
            return std::nullopt;
        const std::string place = joined(*directory, name);
        const std::optional<std::string> target = link_target(place);
        if (!target)
            return place;
        // A link that leads to nothing yet: where it leads is where a file would be made.
        path = target->starts_with('/') ? *target : joined(*directory, *target);
    }
    return std::nullopt;
}

} // namespace

bool stays_beneath_current_directory(std::string_view path)
{
    int links_left = max_links;
    const std::optional<std::string> place = resolved(std::string{path.empty() ? "." : path}, links_left);
    const std::string& root = root_directory();
    return place && (root == "/" || *place == root || place->starts_with(root + '/'));
}

void reset_real_paths()
{
    mudlib = {};
}

} // namespace corvane
