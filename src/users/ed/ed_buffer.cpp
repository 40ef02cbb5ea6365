/*
 * Holds the primitives that the editor's commands are built on: switching mode and prompt, talking
 * to the user, changing lines, and cutting blanks and words off a command. Text for the user goes
 * through ed_say, which says nothing once the editor has ended. The two line functions keep the
 * current line and the changed flag in step with the list.
 */
#include "users/ed/ed_buffer.h"

#include "interpreter/command_giver.h"
#include "lexer/character_classes.h"
#include "users/output.h"
#include "users/prompt.h"

#include <cstdarg>
#include <cstdio>

namespace corvane {

void set_ed_mode(ed_buffer& editor, ed_mode mode)
{
    // Ending is final: a command still running can't bring the editor back by asking for input
    // mode.
    if (editor.has_ended())
        return;
    editor.mode = mode;
    set_prompt_text(*editor.user, mode == ed_mode::input ? "*\b" : ":");
}

void set_ed_file_name(ed_buffer& editor, std::string_view name)
{
    editor.file_name[name.copy(editor.file_name, max_ed_file_name_length)] = '\0';
}

void ed_say(const ed_buffer& editor, std::string_view text)
{
    if (editor.mode == ed_mode::forced_out) {
        send_to_connection(*editor.user, text);
    } else if (!editor.has_ended() && !text.empty()) {
        const command_giver_scope to_user{editor.user->user_object};
        add_message_text(text);
    }
}

void ed_printf(const ed_buffer& editor, const char* format, ...)
{
    char text[max_ed_line_length + 1];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    ed_say(editor, text);
}

ed_result ed_insert_text(ed_buffer& editor, std::string_view text)
{
    for (;;) {
        // Without a newline `end` is npos, and substr takes the whole rest; "a\n" gives two lines,
        // "a" and an empty one.
        const std::size_t end = text.find('\n');
        if (!editor.lines.insert(editor.current_line, text.substr(0, end)))
            return ed_result::out_of_memory;
        ++editor.current_line;
        editor.changed = true;
        if (end == std::string_view::npos)
            return ed_result::done;
        text.remove_prefix(end + 1);
    }
}

void ed_delete_lines(ed_buffer& editor, int first, int last)
{
    editor.lines.erase(first, last);
    editor.current_line = first - 1;
    editor.changed = true;
}

int take_indentation(std::string_view& text)
{
    int column = 0;
    // A tab reaches the next multiple of 8: after three blanks it adds 8 - 3 = 5.
    for (const char c : take_while(text, is_ed_blank))
        column += c == ' ' ? 1 : tab_width - column % tab_width;
    return column;
}

void skip_blanks(std::string_view& text)
{
    take_while(text, is_ed_blank);
}

std::string_view take_ed_word(std::string_view& text)
{
    skip_blanks(text);
    return take_while(text, [](char c) { return !is_ed_blank(c); });
}

} // namespace corvane
