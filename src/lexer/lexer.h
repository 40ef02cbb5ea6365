// The text of one source file, and of the files that it includes, as a stream of tokens.
//
// There is no separate preprocessing pass: the scanner hands each directive and
// each macro name to the preprocessor, which answers by changing the input that
// lies ahead. One file is lexed at a time, and no file is ever read whole.
#pragma once

#include "lexer/tokens.h"

#include <optional>

namespace corvane {

/// The lines read, and a token scanned ahead of its time. reset_lexer_state() gives it its first value again.
struct lexer_state {
    struct token_on_line {
        token scanned;
        int line;
    };

    /// The lines read so far; the loader takes the count for the load statistics, and resets it.
    int compiled_line_count = 0;

    /// The token that had to be scanned to see that no more string literals follow.
    std::optional<token_on_line> token_behind_string;
};
inline lexer_state lexing;

/// Starts on an open file whose name is in compilation.current_file_name. The descriptor and the name remain the
/// caller's.
void begin_lexing_file(int descriptor);

/// The next token; TOKEN_END from the end of the input on, or once an error has made going on pointless.
/// Reporting an error runs the master, and so any VXC code.
token next_token();

/// Closes the include files, and forgets the file's macros, its literals and the meanings that it gave to names.
/// compilation.current_file_name is the main file's again. Never raises.
void end_lexing_file();

/// For when the host has run out of descriptors: gives back those of the include files, which fails the running
/// compile. Does nothing when none is running.
void abandon_include_files();

/// The garbage collector's count phase, which never falls into a compile.
void lexer_gc_count_refs();

} // namespace corvane
