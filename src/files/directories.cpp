#include "files/directories.h"

#include "host/file_names.h"
#include "host/real_paths.h"
#include "values/array.h"
#include "values/scoped_value.h"

#include <algorithm>
#include <bit>
#include <dirent.h>
#include <optional>
#include <sys/stat.h>
#include <vector>

namespace corvane {
namespace {

struct file_facts {
    std::int32_t size = size_of_missing_file;
    std::int32_t time = 0;
};

/// A link that leads out of the mudlib cannot be examined: what lies there is none of the game's business.
file_facts examine(const std::string& path)
{
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0)
        return {};
    if (S_ISLNK(status.st_mode) && (!stays_beneath_current_directory(path) || ::stat(path.c_str(), &status) != 0))
        return {};
    const auto size = static_cast<std::int32_t>(std::min<off_t>(status.st_size, INT32_MAX));
    return {S_ISDIR(status.st_mode) ? size_of_directory : size, static_cast<std::int32_t>(status.st_mtime)};
}

int fields_per_entry(int flags)
{
    return std::popcount(static_cast<unsigned>(flags & (LIST_NAMES | LIST_SIZES | LIST_TIMES)));
}

/// `directory` is empty or ends in '/'.
svalue describe_entries(const std::string& directory, const std::vector<std::string>& names, int flags)
{
    owned_value result{array_value(allocate(std::ssize(names) * fields_per_entry(flags)))};
    svalue* field = result.get().as_array().begin();
    for (const std::string& name : names) {
        const file_facts facts = (flags & (LIST_SIZES | LIST_TIMES)) != 0 ? examine(directory + name) : file_facts{};
        if ((flags & LIST_NAMES) != 0)
            *field++ = new_string_value(name);
        if ((flags & LIST_SIZES) != 0)
            *field++ = int_value(facts.size);
        if ((flags & LIST_TIMES) != 0)
            *field++ = int_value(facts.time);
    }
    return result.take();
}

/// How much of the pattern's start stands for `character`; 0 when it does not match.
std::size_t match_character(std::string_view pattern, char character)
{
    if (pattern.starts_with('\\'))
        return pattern.substr(1).starts_with(character) ? 2 : 0;
    return pattern.starts_with('?') || pattern.starts_with(character) ? 1 : 0;
}

/// '*' stands for any text and '?' for any one character; a backslash makes the next character stand for itself.
bool matches_wildcards(std::string_view pattern, std::string_view name)
{
    // Only the latest '*' ever has to take more: what the earlier ones could reach, it can too.
    std::optional<std::string_view> pattern_after_star;
    std::string_view name_after_star;

    while (!name.empty()) {
        if (pattern.starts_with('*')) {
            pattern.remove_prefix(1);
            pattern_after_star = pattern;
            name_after_star = name;
        } else if (const std::size_t matched = match_character(pattern, name.front())) {
            pattern.remove_prefix(matched);
            name.remove_prefix(1);
        } else if (pattern_after_star) {
            name_after_star.remove_prefix(1);
            pattern = *pattern_after_star;
            name = name_after_star;
        } else {
            return false;
        }
    }
    return pattern.find_first_not_of('*') == std::string_view::npos;
}

svalue list_directory(const std::string& directory, std::optional<std::string_view> pattern, int flags)
{
    DIR* const stream = ::opendir(directory.empty() ? "." : directory.c_str());
    if (!stream)
        return int_value(0);
    const scope_exit close_stream{[&] { ::closedir(stream); }};

    const std::size_t most_entries = max_array_size / std::max(fields_per_entry(flags), 1);
    std::vector<std::string> names;
    for (const dirent* entry = ::readdir(stream); entry && names.size() < most_entries; entry = ::readdir(stream)) {
        const std::string_view name = entry->d_name;
        if (pattern ? matches_wildcards(*pattern, name) : name != "." && name != "..")
            names.emplace_back(name);
    }
    if ((flags & LIST_NAMES) != 0 && (flags & LIST_UNSORTED) == 0)
        std::ranges::sort(names);
    return describe_entries(directory, names, flags);
}

} // namespace

std::int32_t file_size(const std::string& path)
{
    return examine(path).size;
}

svalue get_dir(const std::string& path, int flags)
{
    // "dir/" and "dir/." name the directory as a whole, but what they name is looked at as "dir" is.
    std::string_view name = last_path_component(path);
    const bool names_directory = path.size() > 1 && (name.empty() || name == ".");
    const std::string_view whole =
        names_directory ? std::string_view{path}.substr(0, path.size() - name.size() - 1) : path;
    name = last_path_component(whole);
    const std::string directory{whole.substr(0, whole.size() - name.size())};

    if (name.find('*') != std::string_view::npos || file_size(std::string{whole}) == size_of_missing_file)
        return whole.empty() ? int_value(0) : list_directory(directory, name, flags);
    if (names_directory || whole == ".")
        return list_directory(std::string{whole} + '/', std::nullopt, flags);
    return describe_entries(directory, {std::string{name}}, flags);
}

} // namespace corvane
