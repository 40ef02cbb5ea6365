// Input buffering and telnet negotiation. No device passes these bytes whole, so the filter is called directly.
#include "host/consoles.h"
#include "users/telnet.h"

#include <gtest/gtest.h>

#include <vector>

namespace corvane {
namespace {

using namespace std::string_literals;

interactive user;

std::string filtered(std::string_view command, std::size_t size = 2000)
{
    // Exact sizes, so that the sanitizer sees a step past either end.
    const std::vector<char> exact_command(command.begin(), command.end());
    std::vector<char> line(size);
    telnet_filter_line(user, line, {exact_command.data(), exact_command.size()});
    return line.data();
}

/// What the filter last put in the output buffer, which a flush does not erase.
std::string reply_to(std::string_view command)
{
    user.output_buffer[0] = '\0';
    EXPECT_EQ(filtered(command), "");
    return user.output_buffer[0] == '\0' ? "" : std::string{user.output_buffer, 3};
}

std::vector<std::string> commands_from(std::string_view received)
{
    command_buffer buffer;
    std::vector<std::string> commands;
    while (true) {
        while (buffer.has_command())
            commands.push_back(filtered(buffer.take_command()));
        if (received.empty())
            return commands;
        const std::string_view part = received.substr(0, buffer.room());
        buffer.append(part);
        received.remove_prefix(part.size());
    }
}

TEST(Telnet, EditsTheLineAndStripsCommands)
{
    const std::pair<std::string, std::string> cases[] = {
        {"ab\177c", "ac"},    {"\b\ba", "a"}, {"a\310b", "ab"},   {"a\377\377b", "ab"},
        {"a\377\361b", "ab"}, {"a\377", "a"}, {"a\377\375", "a"}, {"a\377\374\030b", "ab"},
    };
    for (const auto& [command, line] : cases)
        EXPECT_EQ(filtered(command), line);
    EXPECT_EQ(filtered("abcdef \b", 4), "abc");
}

TEST(Telnet, RefusesEveryOptionButItsOwnOfferToEcho)
{
    consoles.connected = channel_bit(user.channel);
    EXPECT_EQ(reply_to("\377\373\030"), "\377\376\030");
    EXPECT_EQ(reply_to("\377\375\001"), "\377\374\001");
    EXPECT_EQ(reply_to("\377\376\001"), "");

    hide_input_of(user);
    EXPECT_EQ(reply_to("\377\376\001"), "");
    EXPECT_EQ(reply_to("\377\376\001"), "\377\373\001");
    EXPECT_EQ(reply_to("\377\375\001"), "");
    EXPECT_EQ(user.echo_state, echo_negotiation::agreed);
    reveal_input_of(user);
    EXPECT_FALSE(user.input_is_hidden());
}

TEST(InputBuffer, SplitsLinesOfEveryLength)
{
    using lines = std::vector<std::string>;
    EXPECT_EQ(commands_from("ab\r\n\n\0\0c\0d\npartial"s), (lines{"ab", "", "c", "d"}));
    EXPECT_EQ(commands_from(std::string(3000, '\n')), lines(3000));
    for (std::size_t length = 1990; length < 2060; ++length) {
        const lines commands = commands_from(std::string(length, 'x') + "\nnext\n");
        EXPECT_EQ(commands.front(), std::string(std::min<std::size_t>(length, 1999), 'x'));
        EXPECT_EQ(commands.back(), "next");
    }
}

} // namespace
} // namespace corvane
