// The text that lies ahead of the scanner.
//
// All of it is in one buffer, which is used from its end downward. Each open
// file has a window there that is refilled as its lines are used up. Whatever
// lies in front of the input position is free: inserted text (a macro's
// expansion, say) and the window of an include file go there.
//
// The invariant that keeps scanning simple: a newline always lies ahead, even at
// the end of a file. So only code that passes a newline has to think about
// refilling or about the end, and no byte of the source has a special meaning.
#pragma once

#include "compiler/compile_errors.h"
#include "lexer/character_classes.h"
#include "lexer/lexer.h"
#include "lexer/pragmas.h"

#include <string>
#include <vector>

namespace corvane {

/// The longest directive, continuation line or name in a condition.
inline constexpr std::size_t max_line_length = 2043;

/// The buffer, the files whose text is in it, and where the scanner stands. reset_lexer_state() gives it its first
/// value again.
struct source_text_input {
    static constexpr std::ptrdiff_t window_size = 2048;

    // A compile begins with a small part of the buffer, and is given more as its includes nest.
    static constexpr std::ptrdiff_t initial_buffer_size = 14049;
    static constexpr std::ptrdiff_t max_buffer_size = 400000;

    static constexpr int no_descriptor = -1;

    struct source_file {
        int descriptor = no_descriptor;
        char* window = nullptr;
        bool has_text = false;
        bool is_exhausted = false;

        char* window_end() const { return window + window_size; }
    };

    /// What to come back to when an include file ends.
    struct include_record {
        source_file file;
        char* position;
        char* limit;
        int line;
        type_strictness strictness;
        std::string included_path;
    };

    /// The next byte to scan.
    char* input_position = nullptr;

    /// Behind the last complete line that was read. The input rests here only at the end of a file.
    char* input_limit = nullptr;

    /// After an error that is counted here, the tokens end at the next directive, macro or illegal character.
    int lexer_error_count = 0;

    /// Set when there are to be no more tokens.
    bool input_stopped = false;

    int expansions_on_line = 0;

    char lexer_buffer[max_buffer_size]{};
    std::ptrdiff_t buffer_size = initial_buffer_size;
    std::size_t bytes_scanned = 0;

    source_file current_file;
    const char* main_file_name = nullptr;
    std::vector<include_record> include_stack;
};
inline source_text_input source_input;

void lexer_error(const char* message);

inline bool at_end_of_file()
{
    return source_input.input_position == source_input.input_limit;
}

/// At least the rest of the line, with its newline.
inline std::string_view input_ahead()
{
    return {source_input.input_position, source_input.input_limit + 1};
}

/// Passes the characters of a class, to which the newline does not belong. The view lasts until text is inserted.
template <typename Class>
std::string_view take_input_while(Class belongs)
{
    char* const start = source_input.input_position;
    char* end = start;
    while (belongs(*end))
        ++end;
    source_input.input_position = end;
    return {start, end};
}

/// Passes `text` if that is what comes next.
inline bool take_input(std::string_view text)
{
    if (!input_ahead().starts_with(text))
        return false;
    source_input.input_position += text.size();
    return true;
}

/// Passes everything before the newline.
std::string_view take_rest_of_line();

/// Passes the newline on which the input stands, within something that goes on behind it. False when the file ends.
bool continue_on_next_line();

/// Passes the newline on which the input stands, and begins a line of its own.
inline void end_line()
{
    source_input.expansions_on_line = 0;
    continue_on_next_line();
}

/// Passes a backslash that is the last thing on its line, and leaves the input on the newline.
bool take_line_continuation();

/// Makes `text` the next thing to be scanned. False, after reporting, when there is no room for it.
bool push_input_text(std::string_view text);

/// The input stands at the start of line 1 afterwards.
void open_main_input(int descriptor);

/// Charges the running job for all that this compile has scanned, if that was very much.
void pay_for_source_text();

/// Whether one more file may be included. Reports it when not.
bool make_room_for_include();

/// Takes over the descriptor. The input stands on a newline, which is where it comes back to when the file has ended;
/// until then, on a newline in front of the file's first line. `name` is the name as the directive wrote it.
void enter_include_file(int descriptor, std::string path, std::string_view name);

/// Goes back to the including file. False in the main file.
bool leave_include_file();

/// Closes the include files and forgets the input, as at program start. The main file stays open: it is the caller's.
void reset_source_input();

} // namespace corvane
