// How the game sets the preprocessor up: where include files are, and what is read in front of every file.
#include "files/paths.h"
#include "interpreter/efun_arguments.h"
#include "interpreter/master.h"
#include "lexer/auto_include.h"
#include "lexer/character_classes.h"
#include "lexer/includes.h"

#include <cstdio>
#include <cstdlib>

namespace corvane {
namespace {

// Does not return, so the checks that call it need no way out of their own.
[[noreturn]] void refuse_include_dirs(const char* message)
{
    std::fputs(message, stderr);
    std::exit(EXIT_FAILURE);
}

} // namespace

// Any unusable answer ends the process: null, something other than an array, an item that is no
// string, or an illegal path. An empty array is accepted and adds nothing.
void set_include_dirs(const svalue* answer)
{
    if (!answer) {
        refuse_include_dirs("There must be a function 'define_include_dirs' in\nmaster.c.\n"
                            "This function should return an array of all directories to\nbe searched\n"
                            "for include files.\n");
    }
    if (answer->type != T_ARRAY)
        refuse_include_dirs("'define_include_dirs' in master.c did not return an\narray.\n");

    for (const svalue& item : answer->as_array()) {
        if (item.type != T_STRING)
            refuse_include_dirs("Illegal value returned from 'define_include_dirs' in\nmaster.c\n");
        std::string_view pattern = item.text();
        // One leading slash is dropped before the check, so "/include" and "include" add the same
        // pattern.
        take_prefix(pattern, "/");
        if (!is_legal_path(pattern))
            refuse_include_dirs("'define_include_dirs' must give paths without any\n'..'\n");
        add_include_dir_pattern(pattern);
    }
}

svalue* efun_set_auto_include_string(svalue* sp)
{
    const auto text = string_argument(sp, 1);
    // Only a positive result lets the text be set. Otherwise the call changes nothing and raises
    // no error here. Either way the argument is dropped last, after both uses of it.
    if (check_privilege("set_auto_include_string", argument(sp, 1)) > 0)
        set_auto_include_string(text);
    return drop_arguments(sp);
}

} // namespace corvane
