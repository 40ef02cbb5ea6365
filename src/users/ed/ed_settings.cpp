/*
 * Keeps the editor's options as bits of one integer with the shiftwidth beside them, and lets the
 * user show, change and save them. The master object is the store: retrieve_ed_settings() asks it
 * for one number and splits that by two masks, and saving hands the same kind of number back.
 * run_set_command() reads the words behind set, while toggle_numbering() switches two of the bits
 * directly.
 */
#include "users/ed/ed_settings.h"

#include "interpreter/master.h"
#include "lexer/character_classes.h"

namespace corvane {
namespace {

constexpr int major_version = 0;
constexpr int minor_version = 5;
// The longest valid word, noexcompatible, has exactly 14 characters, so a setting whose name has
// more than 12 needs a higher limit here.
constexpr std::size_t max_word_length = 14;

struct named_setting {
    const char* name;
    ed_setting setting;
};

/// "no" in front of a name switches it off.
constexpr named_setting named_settings[] = {
    {"number", ED_NUMBER},         {"list", ED_LIST},
    {"print", ED_PRINT},           {"eightbit", ED_EIGHTBIT},
    {"autoindent", ED_AUTOINDENT}, {"excompatible", ED_EXCOMPATIBLE},
};

const char* on_or_off(const ed_buffer& editor, ed_setting setting)
{
    return editor.has(setting) ? "ON" : "OFF";
}

void switch_settings(ed_buffer& editor, std::int32_t bits, bool on)
{
    editor.settings = on ? editor.settings | bits : editor.settings & ~bits;
}

/// A name with "no" sets no bit of its own, and so is always listed as off.
void show_settings(const ed_buffer& editor)
{
    ed_printf(editor, "ed version %d.%d\n", major_version, minor_version);
    for (const auto& [name, setting] : named_settings)
        ed_printf(editor, "%s:%s no%s:OFF ", name, on_or_off(editor, setting), name);
    ed_printf(editor, "\nshiftwidth:%d\n", editor.shiftwidth);
}

bool save_settings(const ed_buffer& editor)
{
    push_object_ref(*editor.user->user_object);
    // One integer can carry both as long as the shiftwidth stays inside ED_SHIFTWIDTH_MASK;
    // change_setting() keeps it to a single digit.
    push_integer(editor.settings | editor.shiftwidth);
    const svalue* const answer = apply_master_ob("save_ed_setup", 2);
    return answer && answer->type == T_INT && answer->payload > 0;
}

bool change_setting(ed_buffer& editor, std::string_view word, std::string_view argument)
{
    if (word == "save")
        return save_settings(editor);
    if (word == "shiftwidth" && !argument.empty() && is_digit(argument.front())) {
        editor.shiftwidth = digit_value(argument.front());
        return true;
    }
    // No name in the table begins with "no", so the prefix can go before the search: nolist
    // becomes list with `on` false, while number stays whole.
    const bool on = !take_prefix(word, "no");
    for (const auto& [name, setting] : named_settings) {
        if (word == name) {
            switch_settings(editor, setting, on);
            return true;
        }
    }
    return false;
}

} // namespace

void retrieve_ed_settings(ed_buffer& editor)
{
    push_object_ref(*editor.user->user_object);
    const svalue* const answer = apply_master_ob("retrieve_ed_setup", 1);
    // Zero, another type or no answer leaves the settings as they were.
    if (answer && answer->type == T_INT && answer->payload != 0) {
        editor.settings = answer->payload & ED_SETTINGS_MASK;
        editor.shiftwidth = answer->payload & ED_SHIFTWIDTH_MASK;
    }
}

ed_result run_set_command(ed_buffer& editor, std::string_view text)
{
    const std::string_view word = take_ed_word(text);
    skip_blanks(text);
    if (word.empty())
        show_settings(editor);
    else if (word.size() > max_word_length)
        ed_say(editor, "Too long argument to 'set'!\n");
    else if (!change_setting(editor, word, text))
        return ed_result::set_failed;
    return ed_result::done;
}

void toggle_numbering(ed_buffer& editor)
{
    // Both bits follow the number bit alone: with number off and list on, both end up on.
    switch_settings(editor, ED_NUMBER | ED_LIST, !editor.has(ED_NUMBER));
    editor.announce_file = !editor.announce_file;
    ed_printf(editor, "number %s, list %s\n", on_or_off(editor, ED_NUMBER), on_or_off(editor, ED_LIST));
}

} // namespace corvane
