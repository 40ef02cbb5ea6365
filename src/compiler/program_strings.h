// The string table of the program being compiled, in which each text has one
// index and one reference; and the joining of literals into string constants.
#pragma once

#include "values/shared_strings.h"

#include <span>

namespace corvane {

struct stored_string {
    int index;
    bool added; ///< the table did not have it before
};

/// The table adds a reference of its own. It may grow past what an operand can reach: the program is refused once
/// the parse is done.
stored_string store_prog_string(shared_string string);

/// Removes the string that was added last.
void retract_last_string();

/// A further entry for `string`, whether or not it has one: the line table takes its file names by position.
void append_prog_string(shared_string string);

std::span<const shared_string> prog_strings();

/// Starts a string constant: literals with plus signs between them. Only one is under way at a time.
void begin_joined_string(shared_string first);
void extend_joined_string(shared_string next);

/// The constant, valid until the next call. When memory is short, a compile error and a substitute.
shared_string joined_string();

void forget_prog_strings();

/// Forgets the strings, as at program start, without releasing them.
void reset_program_strings();

} // namespace corvane
