// What a user has sent and the game has not yet taken.
//
// The text lies between a start and an end, and each complete command in it ends
// in a NUL. A line feed is stored as blank, backspace, NUL: that makes even an
// empty line a command, which the telnet filter turns back into an empty text.
// A line that has filled the buffer is a command without a NUL, and whatever of
// a command does not fit the game's line is put back as the start of the next;
// but a hidden line is only ever taken whole, as the input loop says.
#pragma once

#include <cstdint>
#include <string_view>

namespace corvane {

class command_buffer {
public:
    static constexpr int capacity = 2048;

    /// How many received bytes are sure to fit. At least 1 after has_command has answered false.
    std::size_t room() const;

    /// At most room() bytes.
    void append(std::string_view received);

    /// A line that has filled the buffer counts as complete, unless only `whole_lines` are wanted.
    bool has_command(bool whole_lines = false) { return input_start_ != input_end_ && find_command(whole_lines); }

    /// True when a line without its end fills the buffer.
    bool is_filled() const;

    /// Ends the line that fills the buffer, at the cost of its last bytes where the line end needs their room.
    void end_filled_line();

    /// Whether a command, as next_command gave it, is as long as the buffer lets one be, as one that filled it is.
    static bool is_longest(std::string_view command);

    /// Only after has_command has answered true. The text is valid until the buffer is next used.
    std::string_view next_command() const;

    /// Removes the next command. `rest`, which is no longer than the command, takes its place as the start of the
    /// one after it.
    void take_command(std::string_view rest = {});

    /// Forgets all that has been received.
    void clear() { input_start_ = input_end_ = 0; }

private:
    bool find_command(bool whole_lines);

    std::int32_t input_end_ = 0;
    std::int32_t input_start_ = 0;
    char text_[capacity];
};

} // namespace corvane
