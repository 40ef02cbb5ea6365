/*
 * Fills the identifier table before any source is read: first the built-in identifiers, then the
 * driver's own macros, then those of the command line. All macros go through
 * define_permanent_macro(), which raises if a name is given two different meanings.
 */
#include "lexer/predefined_macros.h"

#include "config/settings.h"
#include "lexer/character_classes.h"
#include "lexer/identifiers.h"
#include "lexer/macro_expansion.h"
#include "lexer/macros.h"
#include "values/runtime_error.h"

namespace corvane {
namespace {

constexpr std::size_t max_command_line_value = 4095;

void define_command_line_macro(std::string_view option)
{
    // The name ends at the first '=', so A=B=C defines A as B=C. Without a '=' the value is empty.
    // The value ends before the first character outside the printable ASCII range, such as a tab.
    const std::string_view name = take_while(option, [](char c) { return c != '='; });
    take_prefix(option, "=");
    const std::string_view value = take_while(option, [](char c) { return c >= ' ' && c <= '~'; });
    if (name.size() > max_macro_name_length)
        fatal_error("NSIZE exceeded\n");
    if (value.size() > max_command_line_value)
        fatal_error("MLEN exceeded\n");
    define_permanent_macro(name, value);
}

} // namespace

void prepare_lexer(std::string_view master_file, std::span<const std::string_view> command_line_macros)
{
    add_builtin_identifiers();

    define_permanent_macro("MSDOS", "");
    define_permanent_macro("VXC3", "");
    if constexpr (compat_mode)
        define_permanent_macro("COMPAT_FLAG", "");
    define_permanent_macro("__MASTER_OBJECT__", absolute_path_literal(master_file));
    define_permanent_macro("__FILE__", "", macro_source::current_file);
    define_permanent_macro("__LINE__", "", macro_source::current_line);
    define_permanent_macro("__VERSION__", std::string{'"'} + driver_version + patch_level + '"');

    for (const std::string_view option : command_line_macros)
        define_command_line_macro(option);
}

} // namespace corvane
