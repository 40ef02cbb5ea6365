/*
 * Turns one command line into work on the buffer. The addresses are read first, then the letter is
 * looked up in a table, whose function gets the range and the rest of the line as a command_call.
 * After g or v, lines are marked first and the remaining text then takes the same path for one
 * marked line after another. Functions answer with an ed_result, and work on the text, current
 * line and changed flag of the shared ed_buffer. A message or a question to the master can end the
 * editor midway, so long work checks for that.
 */
#include "users/ed/ed_commands.h"

#include "lexer/character_classes.h"
#include "users/ed/ed_files.h"
#include "users/ed/ed_settings.h"
#include "users/ed/help.h"
#include "users/ed/indenter.h"
#include "users/ed/input_mode.h"
#include "users/ed/printing.h"
#include "users/ed/substitution.h"

namespace corvane {
namespace {

/// A global command can ask for work that grows with the square of the text, while the game stands still.
constexpr std::int64_t max_global_steps = 400'000'000;

/// A command whose addresses and letter have been read.
struct command_call {
    ed_buffer& editor;
    ed_range range;
    char letter;
    // Starts right behind the letter, so a blank there already makes it non-empty and breaks
    // NO_ARGUMENT.
    std::string_view argument;
};

ed_result show_line_number(const command_call& call)
{
    ed_printf(call.editor, "%d\n", call.range.line2);
    return ed_result::done;
}

/// a, A, i and c.
ed_result enter_text(const command_call& call)
{
    auto& [editor, range, letter, argument] = call;
    if (letter == 'c' ? !range.has_lines() : range.address_count > 1)
        return ed_result::failed;

    // The comparison works as an exclusive or: A turns the user's autoindent setting round for
    // this one input.
    const bool autoindent = editor.has(ED_AUTOINDENT) != (letter == 'A');
    // Must be read before c deletes the line that it is taken from.
    const int indentation = indentation_of(editor, range.line1);
    if (letter == 'c')
        ed_delete_lines(editor, range.line1, range.line2);
    const int after = letter == 'a' || letter == 'A' ? range.line1 : std::max(range.line1 - 1, 0);
    begin_input(editor, after, autoindent ? std::optional{indentation} : std::nullopt);
    return ed_result::done;
}

ed_result delete_lines(const command_call& call)
{
    if (!call.range.has_lines())
        return ed_result::failed;
    ed_delete_lines(call.editor, call.range.line1, call.range.line2);
    // Moves on from the line before, which ed_delete_lines chose: deleting 3 to 5 of 10 leaves 3
    // current, deleting 9 and 10 leaves 8, and deleting all leaves 0.
    call.editor.current_line = std::min(call.range.line1, call.editor.last_line());
    return ed_result::done;
}

ed_result join_lines(const command_call& call)
{
    ed_buffer& editor = call.editor;
    // Without addresses the current line is joined with the next, so on the last line the check
    // below fails.
    const ed_range range = call.range.or_else(editor.current_line, editor.current_line + 1);
    if (!range.has_lines() || range.line2 > editor.last_line())
        return ed_result::failed;

    if (range.line1 < range.line2) {
        std::string joined;
        // Stops as soon as the limit is reached, so a huge range does not build a huge string just
        // to be refused.
        for (int line = range.line1; line <= range.line2 && joined.size() < max_ed_line_length; ++line)
            joined += editor.text_of(line);
        if (joined.size() >= max_ed_line_length) {
            ed_say(editor, "line too long\n");
            return ed_result::failed;
        }
        // The joined text goes in before the other lines are deleted, so running out of memory
        // returns with those lines still there.
        if (!editor.lines.replace(range.line1, joined))
            return ed_result::out_of_memory;
        ed_delete_lines(editor, range.line1 + 1, range.line2);
    }
    // Needed for a range of one line, which skips the block above and only becomes current.
    editor.current_line = range.line1;
    return ed_result::done;
}

/// The line behind which m and t put their lines.
std::optional<int> parse_destination(const command_call& call)
{
    std::string_view text = call.argument;
    const auto destination = ed_parse_addresses(call.editor, text);
    // Parsing cuts the address off `text`, so anything left over makes the command fail. The range
    // to move or copy is checked here for both callers.
    if (!destination || destination->address_count > 1 || !text.empty() || !call.range.has_lines())
        return std::nullopt;
    return destination->line2;
}

ed_result move_lines(const command_call& call)
{
    const auto [first, last, address_count] = call.range;
    const auto after = parse_destination(call);
    // Lines can't move behind one of themselves. Line first - 1 is allowed and leaves the order as
    // it is.
    if (!after || (*after >= first && *after <= last))
        return ed_result::failed;
    call.editor.lines.move(first, last, *after);
    call.editor.current_line = *after < first ? *after + last - first + 1 : *after;
    call.editor.changed = true;
    return ed_result::done;
}

ed_result copy_lines(const command_call& call)
{
    ed_buffer& editor = call.editor;
    const auto after = parse_destination(call);
    if (!after)
        return ed_result::failed;

    // When the destination lies within the range, the way along it leads over the copies.
    const ed_line* source = &editor.lines.at(call.range.line1);
    editor.current_line = *after;
    for (int line = call.range.line1; line <= call.range.line2; ++line) {
        if (ed_insert_text(editor, source->text()) != ed_result::done)
            return ed_result::out_of_memory;
        source = line == *after ? editor.lines.at(editor.current_line).next : source->next;
    }
    return ed_result::done;
}

ed_result mark_line(const command_call& call)
{
    std::string_view text = call.argument;
    skip_blanks(text);
    std::int32_t* const mark = ed_parse_mark(call.editor, text);
    if (!mark || !(text.empty() || is_ed_blank(text.front())))
        return ed_result::failed;
    *mark = call.range.line1;
    return ed_result::done;
}

ed_result print(const command_call& call)
{
    return print_lines(call.editor, call.range, call.letter == 'l');
}

ed_result page(const command_call& call)
{
    return print_page(call.editor, call.range.line1, call.argument,
                      call.letter == 'z' ? page_size::small : page_size::large);
}

ed_result substitute_or_set(const command_call& call)
{
    std::string_view text = call.argument;
    // "set" alone or before a blank is the settings command. Anything else is a substitution,
    // which gets the untouched argument, since only the local view lost its "et".
    if (take_prefix(text, "et") && (text.empty() || is_ed_blank(text.front())))
        return run_set_command(call.editor, text);
    return substitute(call.editor, call.range, call.argument);
}

/// e and E. The old text goes only when the new one is in.
ed_result edit_file(const command_call& call)
{
    ed_buffer& editor = call.editor;
    const auto path = ed_get_file_name(editor, call.argument, file_access::read);
    const int old_lines = editor.last_line();
    if (const ed_result result = path ? ed_read_file(editor, *path, old_lines) : ed_result::failed;
        result != ed_result::done)
        return result;

    // Until here the new lines stand behind the old: with 10 old and 4 new ones they are 11 to 14,
    // and now become 1 to 4. That is why the current line, set by the read, is set again.
    editor.lines.erase(1, old_lines);
    editor.current_line = editor.last_line();
    editor.changed = false;
    set_ed_file_name(editor, *path);
    return ed_result::done;
}

ed_result name_file(const command_call& call)
{
    // Also true for an empty argument, so a bare f shows the name instead of asking the master
    // about one.
    if (std::all_of(call.argument.begin(), call.argument.end(), is_ed_blank)) {
        ed_printf(call.editor, "%s\n", call.editor.file_name);
        return ed_result::done;
    }
    const auto path = ed_get_file_name(call.editor, call.argument, file_access::read);
    if (!path)
        return ed_result::failed;
    set_ed_file_name(call.editor, *path);
    return ed_result::done;
}

ed_result insert_file(const command_call& call)
{
    ed_buffer& editor = call.editor;
    if (call.range.address_count > 1)
        return ed_result::failed;
    const auto path = ed_get_file_name(editor, call.argument, file_access::read);
    if (!path)
        return ed_result::failed;
    // Without an address the file goes in at the end; with address 0 it goes in at the top.
    const ed_result result = ed_read_file(editor, *path, call.range.or_else(0, editor.last_line()).line2);
    // Set here and not in ed_read_file, which e uses too, for text that counts as unchanged. The
    // |= keeps earlier changes on record when the read fails.
    editor.changed |= result == ed_result::done;
    return result;
}

/// w, W and x.
ed_result write_lines(const command_call& call)
{
    ed_buffer& editor = call.editor;
    const ed_range range = call.range.or_else(1, editor.last_line());
    if (range.address_count > 0 && !range.has_lines())
        return ed_result::failed;
    const auto path = ed_get_file_name(editor, call.argument, file_access::write);
    const write_mode mode = call.letter == 'W' ? write_mode::append : write_mode::replace;
    if (!path || ed_write_file(editor, *path, range.line1, range.line2, mode) != ed_result::done)
        return ed_result::failed;
    editor.changed = false;
    // x leaves only after the write has succeeded; a failure has returned above and keeps the user
    // in the editor.
    return call.letter == 'x' ? ed_result::leave : ed_result::done;
}

// Serves q and Q alike, because run_letter has already refused q when there are unsaved changes.
ed_result quit(const command_call&)
{
    return ed_result::leave;
}

ed_result indent(const command_call& call)
{
    if (call.range.address_count == 0)
        ed_say(call.editor, "Indenting entire code...\n");
    // Takes no range: an address only silences the message above. A halted indention still counts
    // as done, so g and v go on after it; only lack of memory is passed up.
    const ed_result result = indent_buffer(call.editor);
    ed_say(call.editor, result == ed_result::done ? "Done indenting.\n" : "Indention halted.\n");
    return result == ed_result::out_of_memory ? result : ed_result::done;
}

ed_result help(const command_call& call)
{
    show_help(call.editor, call.argument);
    return ed_result::done;
}

ed_result toggle_numbers(const command_call& call)
{
    toggle_numbering(call.editor);
    return ed_result::done;
}

// Single bits, so that a table entry can combine them and keeps_rules can compare them in one
// step.
enum command_rule : unsigned {
    ANY_ARGUMENT = 0, ///< a file name among them, which needs no blank before it: "wq" writes a file named q
    NO_ARGUMENT = 1,
    NO_ADDRESS = 2,
    NOT_GLOBAL = 4,
};

// One table entry: any single character of `letters` selects it, and `rules` must hold before
// `run` is called.
struct command {
    std::string_view letters;
    unsigned rules;
    ed_result (*run)(const command_call&);
};

// Functions that serve several letters tell them apart by call.letter, so a letter added to an
// entry may need a branch in its function. g and v have no entry, which makes a global command
// inside another fail.
constexpr command commands[] = {
    {"=", NO_ARGUMENT, show_line_number},
    {"aAic", NO_ARGUMENT, enter_text},
    {"d", NO_ARGUMENT, delete_lines},
    {"eE", NO_ADDRESS, edit_file},
    {"f", NO_ADDRESS, name_file},
    {"hH", ANY_ARGUMENT, help},
    {"I", NO_ARGUMENT, indent},
    {"j", NO_ARGUMENT, join_lines},
    {"k", ANY_ARGUMENT, mark_line},
    {"lpP", NO_ARGUMENT, print},
    {"m", ANY_ARGUMENT, move_lines},
    {"n", NO_ARGUMENT, toggle_numbers},
    {"qQ", NO_ARGUMENT | NO_ADDRESS | NOT_GLOBAL, quit},
    {"r", ANY_ARGUMENT, insert_file},
    {"s", ANY_ARGUMENT, substitute_or_set},
    {"t", ANY_ARGUMENT, copy_lines},
    {"wW", ANY_ARGUMENT, write_lines},
    {"x", NO_ARGUMENT | NO_ADDRESS | NOT_GLOBAL, write_lines},
    {"zZ", ANY_ARGUMENT, page},
};

// Collects the rules that this call would break and refuses it if the command has one of them.
// "3q" breaks NO_ADDRESS, for example, and "d5" breaks NO_ARGUMENT.
bool keeps_rules(const command_call& call, unsigned rules, bool in_global)
{
    // ANY_ARGUMENT is 0, so outside g and v the set starts empty.
    unsigned broken = in_global ? NOT_GLOBAL : ANY_ARGUMENT;
    if (!call.argument.empty())
        broken |= NO_ARGUMENT;
    if (call.range.address_count > 0)
        broken |= NO_ADDRESS;
    return (rules & broken) == 0;
}

/// An address alone goes to that line, and an empty line to the next; under g and v, to the one that matched.
ed_result go_to_line(ed_buffer& editor, ed_range range, bool in_global)
{
    const int line = range.address_count == 0 && !in_global ? editor.current_line + 1 : range.line2;
    // An empty line typed on the last line asks for one line too many and fails, leaving the
    // current line alone.
    if (line < 1 || line > editor.last_line())
        return ed_result::failed;
    editor.current_line = line;
    return ed_result::show_line;
}

ed_result run_letter(ed_buffer& editor, ed_range range, std::string_view text, bool in_global)
{
    if (text.empty())
        return go_to_line(editor, range, in_global);
    const command_call call{editor, range, text.front(), text.substr(1)};
    // Only the small letters are held back; E and Q pass and give up the changes. This comes
    // before the rules, so with changes even a malformed q reports them.
    if (editor.changed && (call.letter == 'e' || call.letter == 'q'))
        return ed_result::unsaved_changes;
    for (const command& known : commands) {
        if (known.letters.find(call.letter) != std::string_view::npos && keeps_rules(call, known.rules, in_global))
            return known.run(call);
    }
    return ed_result::failed;
}

ed_result run_and_show(ed_buffer& editor, ed_range range, std::string_view text, bool in_global)
{
    const ed_result result = run_letter(editor, range, text, in_global);
    return result == ed_result::show_line ? print_current_line(editor) : result;
}

/// Reads the pattern of g or v, and marks the lines that the command is to visit.
bool mark_lines(ed_buffer& editor, ed_range range, std::string_view& text)
{
    const bool wants_match = text.front() == 'g';
    if (text.size() < 2 || text[1] <= ' ' || !range.has_lines())
        return false;
    const std::string_view delimiter = text.substr(1, 1);
    text.remove_prefix(2);
    if (!ed_parse_pattern(editor, text, delimiter.front()))
        return false;
    // The closing delimiter may be missing, and nothing is cut then. If no command follows the
    // pattern, go_to_line shows each visited line.
    take_prefix(text, delimiter);

    // Sets the mark of every line, also outside the range, to clear marks left behind by a global
    // command that stopped early.
    for (int line = 1; line <= editor.last_line(); ++line) {
        const bool in_range = line >= range.line1 && line <= range.line2;
        editor.lines.set_mark(line, in_range && line_matches_pattern(editor, line) == wants_match);
    }
    return true;
}

ed_result run_global(ed_buffer& editor, ed_range range, std::string_view text)
{
    if (!mark_lines(editor, range.or_else(1, editor.last_line()), text))
        return ed_result::failed;

    // The step counter is shared by all line lists and keeps growing, so the limit is counted from
    // its present value.
    const std::int64_t step_limit = all_line_lists.steps + max_global_steps;
    while (const int line = editor.lines.take_first_mark()) {
        if (all_line_lists.steps > step_limit || editor.has_ended())
            return ed_result::failed;
        editor.current_line = line;
        std::string_view rest = text;
        // Parsed again for each visited line, after it has become current, so that relative
        // addresses count from it. `rest` is a fresh copy because parsing shortens it.
        const auto own_range = ed_parse_addresses(editor, rest);
        if (const ed_result result = own_range ? run_and_show(editor, *own_range, rest, true) : ed_result::failed;
            result != ed_result::done)
            return result;
    }
    return ed_result::done;
}

ed_result run_command_line(ed_buffer& editor, std::string_view text)
{
    const auto range = ed_parse_addresses(editor, text);
    if (!range)
        return ed_result::failed;
    // Tested after the addresses are cut off, so "2,5g/x/d" is recognized too.
    if (text.starts_with('g') || text.starts_with('v'))
        return run_global(editor, *range, text);
    return run_and_show(editor, *range, text, false);
}

} // namespace

ed_result ed_command(ed_buffer& editor, std::string_view text)
{
    const ed_result result = run_command_line(editor, text);
    // Under g and v each marked line begins the input anew, so it is shown as begun only where the last one left it.
    if (editor.mode == ed_mode::input)
        show_input_line_start(editor);
    return result;
}

} // namespace corvane
