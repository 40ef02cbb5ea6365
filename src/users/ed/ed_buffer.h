// One user's editor: the text, the settings, and what to do when it ends.
//
// Any message and any question to the master may run VXC code that ends the
// editor in the middle of a command. So a running command holds a reference to
// the buffer, beside that of the connection. An editor that has ended keeps its
// text until the command is done, but says nothing more and touches no file.
#pragma once

#include "text/regexp.h"
#include "users/ed/line_list.h"
#include "users/interactive.h"

namespace corvane {

/// The numbers are those that the master stores.
enum ed_setting : std::int32_t {
    ED_SHIFTWIDTH_MASK = 0x00f,
    ED_NUMBER = 0x010,
    ED_LIST = 0x020,
    ED_PRINT = 0x040,
    ED_EIGHTBIT = 0x080,
    ED_AUTOINDENT = 0x100,
    ED_EXCOMPATIBLE = 0x200,
    ED_SETTINGS_MASK = 0x3f0,
};

enum class ed_mode : std::uint8_t {
    command,
    input,      ///< typed lines are inserted
    help_pause, ///< the next line only asks for the rest of the help
    forced_out, ///< the user is going, and what is still said goes straight to the connection
    ended,
};

enum class ed_result { done, show_line, leave, failed, unsaved_changes, set_failed, no_substitution, out_of_memory };

inline constexpr std::size_t max_ed_file_name_length = 255;

struct ed_buffer {
    std::int32_t ref = 1;
    ptr32<interactive> user;
    ed_mode mode = ed_mode::command;

    line_list lines;
    std::int32_t current_line = 0; ///< 0 in an empty buffer, and when text is to go in at the top
    bool changed = false;
    std::array<std::int32_t, 'z' - 'a' + 1> marks{}; ///< line numbers; they do not follow their lines
    ptr32<compiled_regexp> pattern;                  ///< the last one used
    char file_name[max_ed_file_name_length + 1] = "";

    std::int32_t settings = ED_EIGHTBIT;
    std::int32_t shiftwidth = 4;
    bool announce_file = false;
    bool autoindent_input = false;
    std::int32_t autoindent_columns = 0;

    shared_string exit_function;
    ptr32<object> exit_object; ///< one reference
    svalue saved_prompt = zero_svalue;

    bool has(ed_setting setting) const { return (settings & setting) != 0; }
    bool has_ended() const { return mode == ed_mode::ended; }
    int last_line() const { return lines.count(); }
    std::string_view text_of(int line) { return lines.at(line).text(); }
};

/// Changes between the modes in which the user goes on typing, and the prompt with it.
void set_ed_mode(ed_buffer& editor, ed_mode mode);

void set_ed_file_name(ed_buffer& editor, std::string_view name);

/// Sends text to the editing user.
void ed_say(const ed_buffer& editor, std::string_view text);

/// The same for a line's worth of formatted text.
[[gnu::format(printf, 2, 3)]] void ed_printf(const ed_buffer& editor, const char* format, ...);

/// Inserts `text` behind the current line, as several lines if it holds newlines. The last of them becomes current.
ed_result ed_insert_text(ed_buffer& editor, std::string_view text);

/// The line before them becomes current.
void ed_delete_lines(ed_buffer& editor, int first, int last);

inline constexpr int tab_width = 8;

/// Cuts the leading blanks and tabs off `text`. Returns the column that they reach.
int take_indentation(std::string_view& text);

constexpr bool is_ed_blank(char c)
{
    return c == ' ' || c == '\t';
}

void skip_blanks(std::string_view& text);

/// Cuts the next word off `text`, with the blanks before it.
std::string_view take_ed_word(std::string_view& text);

} // namespace corvane
