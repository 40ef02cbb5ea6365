/*
 * Turns a name from game code into a path below the mudlib directory, or refuses it.
 * validate_path_with_master puts the question to the master, and path_in_mudlib then checks
 * whatever name comes out, so even one supplied by the master must pass is_legal_path.
 */
#include "files/paths.h"

#include "host/file_names.h"
#include "host/real_paths.h"
#include "interpreter/master.h"
#include "values/messages.h"
#include "values/object_record.h"
#include "values/runtime_error.h"
#include "values/value_stack.h"

namespace corvane {
namespace {

const svalue* ask_master(std::optional<std::string_view> path, object& user, const char* caller, file_access access)
{
    // The pushes give the master's function its arguments in order: name, euid name or 0, caller,
    // object. The 4 in the apply must match their number.
    push_value(path ? new_string_value(*path) : int_value(0));
    if (user.euid && user.euid->name)
        push_shared_string_ref(user.euid->name);
    else
        push_integer(0);
    push_unowned_string(caller);
    push_object_ref(user);
    return apply_master_ob(access == file_access::write ? "valid_write" : "valid_read", 4);
}

std::string path_in_mudlib(std::string_view path)
{
    // Only one slash goes: "/a/b" becomes "a/b" and "/" becomes ".", while "//a" keeps a slash and
    // is illegal.
    if (path.starts_with('/'))
        path.remove_prefix(1);
    std::string relative{path.empty() ? "." : path};
    if (!is_legal_path(relative))
        raise_runtime_error("Illegal path: %s\n", relative.c_str());
    return relative;
}

} // namespace

bool is_legal_path(std::string_view path)
{
    return path.find(' ') == std::string_view::npos && !path.starts_with('/') && is_legal_dos_file_name(path) &&
           path.find("..") == std::string_view::npos && stays_beneath_current_directory(path);
}

std::optional<std::string> validate_path_with_master(std::optional<std::string_view> path, object& user,
                                                     const char* caller, file_access access)
{
    // The master's code may change or free the caller's text, and what it allowed is the name that it was shown.
    const std::optional<std::string> asked{path};

    const svalue* const answer = ask_master(path, user, caller, access);
    if (!answer || answer->is_zero())
        return std::nullopt;
    if (answer->type == T_STRING)
        return path_in_mudlib(answer->text());
    // A yes without a name from either side leaves no path to return.
    if (!asked) {
        write_debug_log("master returned bogus error file\n");
        return std::nullopt;
    }
    return path_in_mudlib(*asked);
}

} // namespace corvane
