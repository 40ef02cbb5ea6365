/*
 * Tracks which include file the lexer is in, and turns an address in a finished program back into
 * file and line. Entering pushes a name and leaving pops it, so the calls must pair up; the top of
 * the stack supplies the file of the current position. Names stay referenced after their files
 * end, because positions already handed out still use them, until forget_include_names releases
 * them.
 */
#include "compiler/line_numbers.h"

#include "compiler/compile_errors.h"
#include "compiler/line_table.h"

#include <cstdio>
#include <unordered_set>

namespace corvane {
namespace {

struct include_name_table {
    std::vector<shared_string> open_includes;

    /// The offsets of the names of all include files so far, with one reference each.
    std::unordered_set<std::int32_t> include_names;

    /// What find_line_number gives as the name of a place in an include file.
    char both_names[80]{};
};
include_name_table line_numbers;

} // namespace

void line_number_enter_include(std::string_view name)
{
    const shared_string shared = share_string(name);
    // The set owns one reference per distinct name. If the offset is already there, the reference
    // just taken is surplus and goes back.
    if (!shared)
        stop_for_want_of_memory();
    else if (!line_numbers.include_names.insert(shared.offset()).second)
        release_shared_string(shared);
    line_numbers.open_includes.push_back(shared);
}

void line_number_leave_include()
{
    line_numbers.open_includes.pop_back();
}

source_position current_source_position()
{
    return {line_numbers.open_includes.empty() ? shared_string{} : line_numbers.open_includes.back(),
            compilation.current_line};
}

void forget_include_names()
{
    line_numbers.open_includes.clear();
    for (const std::int32_t offset : std::exchange(line_numbers.include_names, {}))
        release_shared_string(shared_string::from_offset(offset));
}

int find_line_number(const code_byte* position, const program* prog, const char*& file)
{
    if (!prog)
        return 0;
    const source_position source = decode_line_number(*prog, static_cast<int>(position - prog->code.get()));
    file = prog->c_name();
    if (!source.include_file)
        return source.line;

    const int length = std::snprintf(line_numbers.both_names, sizeof line_numbers.both_names, "%s (%s)", file,
                                     source.include_file.c_str());
    // snprintf returns the length that the whole text needs: 79 characters fit with their null,
    // while from 80 on the include file's name is given alone.
    file = length < std::ssize(line_numbers.both_names) ? line_numbers.both_names : source.include_file.c_str();
    return source.line;
}

void reset_line_numbers()
{
    line_numbers = {};
}

} // namespace corvane
