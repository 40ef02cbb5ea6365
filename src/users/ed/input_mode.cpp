/*
 * Turns typed lines into lines of the buffer until a lone period ends the mode. begin_input() sets
 * the position and the indentation; after that take_input_line() handles one line at a time, and
 * with autoindent the indentation of one line becomes the starting column of the next.
 */
#include "users/ed/input_mode.h"

#include "lexer/character_classes.h"

namespace corvane {
namespace {

constexpr char control_d = 4;
constexpr char control_k = 11;

int capped_indentation(std::string_view text)
{
    return std::min<int>(take_indentation(text), max_ed_line_length);
}

ed_result insert_indented(ed_buffer& editor, std::string_view line)
{
    const auto steps_back = std::ssize(take_while(line, [](char c) { return c == control_d || c == control_k; }));
    // With 8 columns and a shiftwidth of 3, two control characters leave 2 columns and three leave
    // 0.
    editor.autoindent_columns = std::max<int>(editor.autoindent_columns - steps_back * editor.shiftwidth, 0);
    // Control characters alone change the indentation and insert no line.
    if (steps_back > 0 && line.empty())
        return ed_result::done;

    const std::string indented = std::string(editor.autoindent_columns, ' ').append(line);
    editor.autoindent_columns = capped_indentation(indented);
    return ed_insert_text(editor, indented);
}

} // namespace

void show_input_line_start(const ed_buffer& editor)
{
    if (editor.has(ED_NUMBER))
        ed_printf(editor, "%6d. ", editor.current_line + 1);
    if (editor.autoindent_input)
        ed_printf(editor, "%*s", editor.autoindent_columns, "");
}

int indentation_of(ed_buffer& editor, int line)
{
    return capped_indentation(editor.text_of(line));
}

void begin_input(ed_buffer& editor, int after, std::optional<int> indentation)
{
    editor.current_line = after;
    editor.autoindent_input = indentation.has_value();
    editor.autoindent_columns = indentation.value_or(0);
    set_ed_mode(editor, ed_mode::input);
}

ed_result take_input_line(ed_buffer& editor, std::string_view line)
{
    if (line == ".") {
        if (editor.current_line == 0)
            editor.current_line = std::min(1, editor.last_line());
        set_ed_mode(editor, ed_mode::command);
        return ed_result::done;
    }
    const ed_result result = editor.autoindent_input ? insert_indented(editor, line) : ed_insert_text(editor, line);
    show_input_line_start(editor);
    return result;
}

} // namespace corvane
