// Input buffering and telnet negotiation. No device passes these bytes whole, so the filter is called directly.
#include "users/telnet.h"

#include <gtest/gtest.h>

#include <vector>

namespace corvane {
namespace {

using namespace std::string_literals;

// Shared by all tests here, so a test that changes its echo state must put it back to normal.
interactive user;

struct filtering {
    std::string line;
    std::string rest;
    std::string answers; ///< each as the three bytes that it will be sent as
};

// The size counts the closing NUL, so 4 leaves room for three characters.
filtering filter(std::string_view command, std::size_t size = 2000)
{
    // Exact sizes, so that the sanitizer sees a step past either end.
    const std::vector<char> exact_command(command.begin(), command.end());
    std::vector<char> line(size);
    const filtered_command result = telnet_filter_line(user, line, {exact_command.data(), exact_command.size()});
    filtering seen{line.data(), result.rest, ""};
    for (const telnet_command answer : result.answers)
        seen.answers += {'\377', static_cast<char>(answer.verb), static_cast<char>(answer.option)};
    return seen;
}

std::string filtered(std::string_view command)
{
    return filter(command).line;
}

// Also expects that the command leaves no text in the line.
std::string reply_to(std::string_view command)
{
    const filtering seen = filter(command);
    EXPECT_EQ(seen.line, "");
    return seen.answers;
}

// Feeds the bytes in pieces that fit the buffer and takes out every complete command before adding
// more. A last line without an end is not returned. Once no command is left the buffer must have
// room, or the loop would never finish.
std::vector<std::string> commands_from(std::string_view received)
{
    command_buffer buffer;
    std::vector<std::string> commands;
    while (true) {
        while (buffer.has_command()) {
            const filtering seen = filter(buffer.next_command());
            // What the filter left over goes back into the buffer before the next command is
            // sought, which is how an overlong line continues.
            buffer.take_command(seen.rest);
            commands.push_back(seen.line);
        }
        if (received.empty())
            return commands;
        const std::string_view part = received.substr(0, buffer.room());
        buffer.append(part);
        received.remove_prefix(part.size());
    }
}

TEST(Telnet, EditsTheLineAndStripsCommands)
{
    // DEL and backspace erase one character, and do nothing at the start of the line. Bytes above
    // 127 are dropped, and so is a telnet command that the input cuts short.
    const std::pair<std::string, std::string> cases[] = {
        {"ab\177c", "ac"},    {"\b\ba", "a"}, {"a\310b", "ab"},   {"a\377\377b", "ab"},
        {"a\377\361b", "ab"}, {"a\377", "a"}, {"a\377\375", "a"}, {"a\377\374\030b", "ab"},
    };
    for (const auto& [command, line] : cases)
        EXPECT_EQ(filtered(command), line);
}

TEST(Telnet, LeavesWhatDoesNotFitForTheNextCommand)
{
    // Editing goes on in the rest once the line is full: in the third case "defg" loses three
    // characters, then a space comes and goes, and "d" is left. A backspace there does not reach
    // into the finished line.
    const struct {
        std::string command, line, rest;
    } cases[] = {
        {"abc \b", "abc", ""},
        {"abcdef \b", "abc", "def"},
        {"abcdefg\b\b\b \b", "abc", "d"},
        {"ab\377\373\030cd\310e", "abc", "de"},
    };
    for (const auto& [command, line, rest] : cases) {
        const filtering seen = filter(command, 4);
        EXPECT_EQ(seen.line, line) << command;
        EXPECT_EQ(seen.rest, rest) << command;
    }
    // The second request comes after the line is full, and is still answered at once.
    EXPECT_EQ(filter("ab\377\373\030cd\377\375\030e", 4).answers, "\377\376\030\377\374\030");
}

TEST(Telnet, RefusesEveryOptionButItsOwnOfferToEcho)
{
    // WILL is answered with DONT and DO with WONT. A DONT needs no answer when nothing was
    // offered.
    EXPECT_EQ(reply_to("\377\373\030"), "\377\376\030");
    EXPECT_EQ(reply_to("\377\375\001"), "\377\374\001");
    EXPECT_EQ(reply_to("\377\376\001"), "");
    // The s suffix keeps the option byte 0, which would otherwise end the string.
    EXPECT_EQ(reply_to("\377\375\0"s), "\377\374\0"s);

    user.echo_state = echo_negotiation::offered;
    EXPECT_EQ(reply_to("\377\376\001"), "");
    EXPECT_EQ(user.echo_state, echo_negotiation::refused);
    // After a refusal, another DONT makes the server offer echo again with WILL. The DO that
    // follows accepts that offer, so it changes the state without an answer.
    EXPECT_EQ(reply_to("\377\376\001"), "\377\373\001");
    EXPECT_EQ(reply_to("\377\375\001"), "");
    EXPECT_EQ(user.echo_state, echo_negotiation::agreed);
    user.echo_state = echo_negotiation::normal;
}

TEST(InputBuffer, SplitsLinesOfEveryLength)
{
    using lines = std::vector<std::string>;
    // A NUL ends a line too, but unlike a newline it makes no empty command: "\0\0" adds nothing,
    // while the second "\n" adds "".
    EXPECT_EQ(commands_from("ab\r\n\n\0\0c\0d\npartial"s), (lines{"ab", "", "c", "d"}));
    EXPECT_EQ(commands_from(std::string(3000, '\n')), lines(3000));

    // A line that is too long for one command goes on as the next, whether or not its end fits the buffer.
    for (const std::size_t length : {1998, 1999, 2000, 2001, 2044, 2045, 2046, 2047, 2048, 2060, 4500, 9000}) {
        lines wanted;
        // Cuts the line as the filter must, at 1999 characters, since a line of 2000 bytes
        // includes the NUL. 4500 becomes 1999, 1999 and 502.
        for (std::size_t left = length; left > 0; left -= wanted.back().size())
            wanted.push_back(std::string(std::min<std::size_t>(left, 1999), 'x'));
        wanted.push_back("next");
        EXPECT_EQ(commands_from(std::string(length, 'x') + "\nnext\n"), wanted) << length;
    }
}

} // namespace
} // namespace corvane
