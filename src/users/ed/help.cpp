/*
 * Answers the h command from text compiled into the program. show_help() looks the topic up in a
 * table of pages; if no page fits, it either apologises or begins a general list of commands that
 * comes in two halves. Between the halves the editor is in the mode help_pause, which links the
 * two functions: show_help() sets it before the first half, and continue_help() ends it and prints
 * the rest. A new command has to be entered both in the list and in the table.
 */
#include "users/ed/help.h"

#include "lexer/character_classes.h"

namespace corvane {
namespace {

// Adjacent literals join into one string, so a line ends just where a newline is written out. With
// the prompt this half comes to 23 lines, and a command added here lengthens what is shown before
// the pause. The last line has no newline, so the cursor stays behind the prompt.
constexpr std::string_view overview_first_half = "       Help for Ed  (V 2.0)\n"
                                                 "---------------------------------\n"
                                                 "     by Tovo [Update: 7/10/91]\n"
                                                 "\n"
                                                 "\n"
                                                 "Commands\n"
                                                 "--------\n"
                                                 "/\tsearch forward for pattern\n"
                                                 "?\tsearch backward for a pattern\n"
                                                 "=\tshow current line number\n"
                                                 "a\tappend text starting after this line\n"
                                                 "A\tlike 'a' but with inverse autoindent mode\n"
                                                 "c\tchange current line, query for replacement text\n"
                                                 "d\tdelete line(s)\n"
                                                 "e\treplace this file with another file\n"
                                                 "E\tsame as 'e' but works if file has been modified\n"
                                                 "f\tshow/change current file name\n"
                                                 "g\tSearch and execute command on any matching line.\n"
                                                 "h\thelp file (display this message)\n"
                                                 "i\tinsert text starting before this line\n"
                                                 "I\tindent the entire file (from KRN ed v0.1)\n"
                                                 "\n"
                                                 "--Return to continue--";

// Takes up the list at j, where the first half stops at I. It comes to 21 lines and has no
// heading, since it is printed below the first half. Unlike that half it ends in a newline, so
// what is printed next starts on a fresh line.
constexpr std::string_view overview_second_half = "j\tjoin lines together\n"
                                                  "k\tmark this line with a character - later referenced as 'a\n"
                                                  "l\tline line(s) with control characters displayed\n"
                                                  "m\tmove line(s) to specified line\n"
                                                  "n\ttoggle line numbering\n"
                                                  "p\tprint line(s) in range\n"
                                                  "q\tquit editor\n"
                                                  "Q\tquit editor even if file modified and not saved\n"
                                                  "r\tread file into editor at end of file or behind the given line\n"
                                                  "s\tsearch and replace\n"
                                                  "set\tquery, change or save option settings\n"
                                                  "t\tmove copy of line(s) to specified line\n"
                                                  "v\tSearch and execute command on any non-matching line.\n"
                                                  "x\tsave file and quit\n"
                                                  "w\twrite to current file (or specified file)\n"
                                                  "W\tlike the 'w' command but appends instead\n"
                                                  "z\tdisplay 20 lines, possible args are . + -\n"
                                                  "Z\tdisplay 40 lines, possible args are . + -\n"
                                                  "\n"
                                                  "For further information type 'hc' where c is the command\n"
                                                  "that help is desired for.\n";

// Both members view string literals, which live as long as the program, so a page owns nothing and
// the table can be a compile-time constant. A page built from a temporary string would be left
// with dangling views.
struct help_page {
    // Must not be empty: any topic starts with the empty string, so such an entry would answer
    // each request that got as far as it.
    std::string_view command;
    // Passed on whole by show_help(), which adds neither heading nor newline, so the text has to
    // bring its own.
    std::string_view text;
};

// show_help() takes the first entry that the topic starts with, so order matters as soon as one
// command is the beginning of another. No entry is that now: set is the single one longer than a
// letter, and there is no page for s. If one were added, it would have to stand behind set; placed
// before it, it would catch hset as well, because set starts with s.
constexpr help_page help_pages[] = {
    {"a", "Command: a   Usage: a\n"
          "Append causes the editor to enter input mode, inserting all text\n"
          "starting AFTER the current line. Use a '.' on a blank line to exit\n"
          "this mode.\n"},
    {"A", "Command: A   Usage: A\n"
          "Like the 'a' command, but uses inverse autoindent mode.\n"},
    {"i", "Command: i   Usage: i\n"
          "Insert causes the editor to enter input mode, inserting all text\n"
          "starting BEFORE the current line. Use a '.' on a blank line to exit\n"
          "this mode.\n"},
    {"c", "Command: c   Usage: c\n"
          "Change command causes the current line to be wiped from memory.\n"
          "The editor enters input mode and all text is inserted where the previous\n"
          "line existed.\n"},
    {"d", "Command: d   Usage: d  or [range]d\n"
          "Deletes the current line unless preceeded with a range of lines,\n"
          "then the entire range will be deleted.\n"},
    {"e", "Commmand: e  Usage: e filename\n"
          "Causes the current file to be wiped from memory, and the new file\n"
          "to be loaded in.\n"},
    {"E", "Commmand: E  Usage: E filename\n"
          "Causes the current file to be wiped from memory, and the new file\n"
          "to be loaded in.  Different from 'e' in the fact that it will wipe\n"
          "the current file even if there are unsaved modifications.\n"},
    {"f", "Command: f  Usage: f  or f filename\n"
          "Display or set the current filename.   If  filename is given as \n"
          "an argument, the file (f) command changes the current filename to\n"
          "filename; otherwise, it prints  the current filename.\n"},
    {"g", "Command: g  Usage: g/re/p\n"
          "Search in all lines for expression 're', and print\n"
          "every match. Command 'l' can also be given\n"
          "Unlike in unix ed, you can also supply a range of lines\n"
          "to search in\n"
          "Compare with command 'v'.\n"},
    {"h", "Command: h    Usage:  h  or hc (where c is a command)\n"
          "Help files added by Tovo.\n"},
    {"I", "This command indents your entire file under the\n"
          "assumption that it is VXC code.  It is only useful\n"
          "for files that are not yet indented, since the\n"
          "indentation style is unlikely to satisfy anyone.\n"
          "Originally from KRN ed.\n"},
    {"j", "Command: j    Usage: j or [range]j\n"
          "Join Lines. Remove the NEWLINE character  from  between the  two\n"
          "addressed lines.  The defaults are the current line and the line\n"
          "following.  If exactly one address is given,  this  command does\n"
          "nothing.  The joined line is the resulting current line.\n"},
    {"k", "Command: k   Usage: kc  (where c is a character)\n"
          "Mark the addressed line with the name c,  a  lower-case\n"
          "letter.   The  address-form,  'c,  addresses  the  line\n"
          "marked by c.  k accepts one address; the default is the\n"
          "current line.  The current line is left unchanged.\n"},
    {"l", "Command: l   Usage: l  or  [range]l\n"
          "List the current line or a range of lines in an unambiguous\n"
          "way such that non-printing characters are represented as\n"
          "symbols (specifically New-Lines).\n"},
    {"m", "Command: m   Usage: mADDRESS or [range]mADDRESS\n"
          "Move the current line (or range of lines if specified) to a\n"
          "location just after the specified ADDRESS.  Address 0 is the\n"
          "beginning of the file and the default destination is the\n"
          "current line.\n"
          "\t"},
    {"n", "Command: n   Usage: n\n"
          "This command toggles the internal flag which will cause line\n"
          "numbers to be printed whenever a line is listed.\n"},
    {"p", "Command: p    Usage: p  or  [range]p\n"
          "Print the current line (or range of lines if specified) to the\n"
          "screen. See the commands 'n' and 'set' if line numbering is desired.\n"},
    {"q", "Command: q    Usage: q\n"
          "Quit the editor. Note that you can't quit this way if there\n"
          "are any unsaved changes.  See 'w' for writing changes to file.\n"},
    {"Q", "Command: Q    Usage: Q\n"
          "Force Quit.  Quit the editor even if the buffer contains unsaved\n"
          "modifications.\n"},
    {"r", "Command: r    Usage: r filename\n"
          "Reads the given filename into the current buffer starting\n"
          "at the current line.\n"},
    {"set", "Without arguments: show current settings.\n"
            "'set save' will preserve the current settings for subsequent invocations of ed.\n"
            "Options:\n"
            "\n"
            "number\t   will print line numbers before printing or inserting a lines\n"
            "list\t   will print control characters in p(rint) and z command like in l(ist)\n"
            "print\t   will show current line after a single substitution\n"
            "eightbit\n"
            "autoindent will preserve current indentation while entering text.\n"
            "\t   use ^D or ^K to get back one step back to the right.\n"
            "excompatible will exchange the meaning of \\( and ( as well as \\) and )\n"
            "\n"
            "An option can be cleared by prepending it with 'no' in the set command, e.g.\n"
            "'set nolist' to turn off the list option.\n"
            "\n"
            "set shiftwidth <digit> will store <digit> in the shiftwidth variable, which\n"
            "determines how much blanks are removed from the current indentation when\n"
            "typing ^D or ^K in the autoindent mode.\n"},
    {"t", "Command: t   Usage: tADDRESS or [range]tADDRESS\n"
          "Transpose a copy of the current line (or range of lines if specified)\n"
          "to a location just after the specified ADDRESS.  Address 0 is the\n"
          "beginning of the file and the default destination\n"
          "is the current line.\n"},
    {"v", "Command: v   Usage: v/re/p\n"
          "Search in all lines without expression 're', and print\n"
          "every match. Other commands than 'p' can also be given\n"
          "Compare with command 'g'.\n"},
    {"x", "Command: x   Usage: x\n"
          "Save file under the current name, and then exit from ed.\n"},
    {"z", "Command: z   Usage: z  or  z-  or z.\n"
          "Displays 20 lines starting at the current line.\n"
          "If the command is 'z.' then 20 lines are displayed being\n"
          "centered on the current line. The command 'z-' displays\n"
          "the 20 lines before the current line.\n"},
    {"Z", "Command: Z   Usage: Z  or  Z-  or Z.\n"
          "Displays 40 lines starting at the current line.\n"
          "If the command is 'Z.' then 40 lines are displayed being\n"
          "centered on the current line. The command 'Z-' displays\n"
          "the 40 lines before the current line.\n"},
};

} // namespace

// Tries three cases in a fixed order: a page, the apology, the overview. Only the last changes the
// mode. For example, set prints the page for that command, w prints the apology, and an empty
// topic or one that starts with a blank falls through to the overview.
void show_help(ed_buffer& editor, std::string_view topic)
{
    for (const help_page& page : help_pages) {
        // What follows the command in the topic is ignored: append gives the page for a, and
        // settings the page for set. The comparison minds case, so z and Z reach different pages.
        if (topic.starts_with(page.command)) {
            ed_say(editor, page.text);
            return;
        }
    }
    // Commands without a page, such as s, w, W and the two searches, get the apology; = is neither
    // a letter nor a search, so h= shows the overview. The test for empty has to come first, since
    // front() on an empty view is undefined. find_first_of() gives 0 only if the first character
    // is one of the two; a later / gives a higher position and does not count.
    if (!topic.empty() && (is_letter(topic.front()) || topic.find_first_of("/?") == 0)) {
        ed_say(editor, "Sorry no help yet for this command. Try again later.\n");
        return;
    }
    // The editor leaves command mode here, and continue_help() puts it back.
    set_ed_mode(editor, ed_mode::help_pause);
    ed_say(editor, overview_first_half);
}

// Does not check that the editor is paused: it prints the second half and goes to command mode
// whatever the mode was, so it belongs behind a show_help() that chose the overview.
void continue_help(ed_buffer& editor)
{
    set_ed_mode(editor, ed_mode::command);
    ed_say(editor, overview_second_half);
}

} // namespace corvane
