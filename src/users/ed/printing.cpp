/*
 * Turns a request for a line, a range or a page into output for the terminal. print_current_line
 * and print_page only work out a range and hand it to print_lines, which passes each text through
 * visible_form before it goes out.
 */
#include "users/ed/printing.h"

#include <algorithm>

namespace corvane {
namespace {

constexpr char delete_character = 0x7f;
constexpr char control_bits = 0x1f;

/// How many lines are shown on either side of the addressed one.
struct page_form {
    page_size size;
    std::string_view direction;
    int before;
    int after;
};

constexpr page_form page_forms[] = {
    {page_size::small, "+", 0, 20}, {page_size::small, "-", 20, 0}, {page_size::small, ".", 11, 10},
    {page_size::large, "+", 0, 40}, {page_size::large, "-", 41, 0}, {page_size::large, ".", 21, 20},
};

std::string visible_form(std::string_view text, bool as_list)
{
    std::string shown;
    for (const char c : text) {
        if ((c >= ' ' && c <= '~') || (c == '\t' && !as_list)) {
            shown += c;
        } else {
            shown += '^';
            // The low five bits are put under '@', so 0x01 becomes ^A. Bytes above 0x7f lose their
            // high bits in the same way: 0xe9 shows as ^I, just as a tab does in list form.
            shown += c == delete_character ? '?' : static_cast<char>('@' | (c & control_bits));
        }
    }
    return shown + (as_list ? "$\n" : "\n");
}

} // namespace

ed_result print_lines(ed_buffer& editor, ed_range range, bool as_list)
{
    if (!range.has_lines())
        return ed_result::failed;
    for (int line = range.line1; line <= range.line2; ++line) {
        editor.current_line = line;
        if (editor.has(ED_NUMBER))
            ed_printf(editor, "%7d ", line);
        ed_say(editor, visible_form(editor.text_of(line), as_list || editor.has(ED_LIST)));
    }
    return ed_result::done;
}

ed_result print_current_line(ed_buffer& editor)
{
    return print_lines(editor, {editor.current_line, editor.current_line, 0});
}

ed_result print_page(ed_buffer& editor, int line, std::string_view direction, page_size size)
{
    for (const page_form& form : page_forms) {
        if (form.size == size && form.direction == (direction.empty() ? "+" : direction))
            return print_lines(editor,
                               {std::max(line - form.before, 1), std::min(line + form.after, editor.last_line()), 0});
    }
    return ed_result::failed;
}

} // namespace corvane
