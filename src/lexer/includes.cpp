#include "lexer/includes.h"

#include "host/real_paths.h"
#include "lexer/macro_expansion.h"
#include "lexer/source_input.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace corvane {
namespace {

constexpr std::size_t max_include_name_length = 924;

/// Where the name goes in a pattern. Nothing else in a pattern has a meaning.
constexpr std::string_view name_placeholder = "%s";

struct include_directories {
    std::vector<std::string> include_dir_patterns;
};
include_directories includes;

struct include_name {
    std::string text;
    bool is_quoted; ///< rather than in angle brackets
};

std::nullopt_t mistake(const char* message)
{
    print_compile_error(message);
    return std::nullopt;
}

/// Expands macros until the input stands on one of `characters`. False when something else comes first.
bool expand_up_to(std::string_view characters)
{
    do {
        take_input_while(is_white_space);
        if (characters.find(*source_input.input_position) != std::string_view::npos)
            return true;
    } while (expand_named_macro());
    return false;
}

/// Appends what lies between the delimiter at the input and `closing`. False when the line ends first.
bool take_delimited(std::string& text, char closing)
{
    ++source_input.input_position;
    text += take_input_while([closing](char c) { return c != closing && c != '\n'; });
    return take_input({&closing, 1});
}

std::optional<include_name> read_include_name()
{
    if (!expand_up_to("\"<"))
        return mistake("Missing leading \" or < in #include");
    include_name name{{}, *source_input.input_position == '"'};
    if (!take_delimited(name.text, name.is_quoted ? '"' : '>'))
        return mistake("Missing trailing \" or > in #include");

    while (name.is_quoted && name.text.size() <= max_include_name_length) {
        if (!expand_up_to("\"\n"))
            return mistake("Missing leading \" in #include");
        if (*source_input.input_position == '\n')
            break;
        if (!take_delimited(name.text, '"'))
            return mistake("Missing trailing \" in #include");
    }
    if (name.text.size() > max_include_name_length)
        return mistake("Include name too long.");
    return name;
}

void skip_slashes(std::string_view& path)
{
    take_while(path, [](char c) { return c == '/'; });
}

/// The directory of `path` with its final slash; empty at the top of the mudlib.
std::string_view directory_of(std::string_view path)
{
    return path.substr(0, path.rfind('/') + 1);
}

/// `name` as seen from the file being read. Empty when it climbs out of the mudlib.
std::string merge_include_path(std::string_view name)
{
    std::string path{name.starts_with('/') ? "" : directory_of(compilation.current_file_name)};
    for (skip_slashes(name); !name.empty(); skip_slashes(name)) {
        if (take_prefix(name, "../")) {
            if (path.empty())
                return {};
            path.pop_back();
            path.resize(directory_of(path).size());
        } else if (!take_prefix(name, "./")) {
            path += take_while(name, [](char c) { return c != '/'; });
            if (!name.empty())
                path += '/';
        }
    }
    return path;
}

std::string fill_pattern(std::string pattern, std::string_view name)
{
    if (const std::size_t place = pattern.find(name_placeholder); place != std::string::npos)
        pattern.replace(place, name_placeholder.size(), name);
    return pattern.erase(0, pattern.find_first_not_of('/'));
}

bool stays_in_mudlib(const std::string& path)
{
    return path.find('\0') == std::string::npos && ('/' + path + '/').find("/../") == std::string::npos &&
           stays_beneath_current_directory(path);
}

/// Makes the file at the relative `path` the input, if it is a plain file that can be read.
bool try_include(std::string path, std::string_view name)
{
    if (!stays_in_mudlib(path))
        return false;
    // Without O_NONBLOCK, opening a named pipe would wait for a writer.
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        if (errno == EMFILE || errno == ENFILE)
            lexer_error("File descriptors exhausted");
        return false;
    }
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(descriptor);
        return false;
    }
    enter_include_file(descriptor, std::move(path), name);
    return true;
}

bool open_include_file(const include_name& name)
{
    if (name.is_quoted && try_include(merge_include_path(name.text), name.text))
        return true;
    if (name.text.find("..") != std::string::npos)
        return false;
    return std::any_of(
        includes.include_dir_patterns.begin(), includes.include_dir_patterns.end(),
        [&name](const std::string& pattern) { return try_include(fill_pattern(pattern, name.text), name.text); });
}

} // namespace

void add_include_dir_pattern(std::string_view pattern)
{
    includes.include_dir_patterns.emplace_back(pattern);
}

void include_file(std::string_view argument)
{
    if (!push_input_text(argument))
        return;
    const std::optional<include_name> name = read_include_name();
    take_rest_of_line();
    if (name && make_room_for_include() && !open_include_file(*name))
        compile_error_formatted("Cannot #include %s", name->text.c_str());
}

void reset_includes()
{
    includes = {};
}

} // namespace corvane
