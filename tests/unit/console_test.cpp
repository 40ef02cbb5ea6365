// The consoles without a terminal: keys go in by their codes, and the picture of 25 rows is read from its cells.
#include "host/channels.h"
#include "host/console_display.h"
#include "host/console_keys.h"
#include "host/consoles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace corvane {
namespace {

constexpr int cursor_row = 22;
constexpr int bar_row = 23;
constexpr int history_row = 24;

std::string row_text(int row)
{
    const auto picture = compose_console_picture();
    std::string text;
    for (const screen_cell cell : picture[row])
        text += cell.character;
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

screen_cell cell_at(int row, int column)
{
    return compose_console_picture()[row][column];
}

void type(std::string_view keys)
{
    for (const char key : keys)
        handle_key(static_cast<unsigned char>(key));
}

std::string read_from(int channel)
{
    char bytes[512];
    return {bytes, static_cast<std::size_t>(channel_read(channel, bytes))};
}

void enter(std::string_view keys)
{
    type(keys);
    while (channel_poll(channel_bit(0)) != 0)
        read_from(0);
}

class Console : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(std::freopen("/dev/null", "r", stdin), nullptr);
        for (const char* variable : {"MUD_MODE", "MUD_SCREEN", "MUD_BAR", "MUD_BOLD"})
            unsetenv(variable);
        restart();
    }

    static void restart()
    {
        console_setup();
        type("x");
        ASSERT_EQ(channel_accept(), 0);
    }

    static void connect_second_console()
    {
        handle_key(key::f1 + 1);
        type("x");
        ASSERT_EQ(channel_accept(), 1);
    }

    static void print_numbered_lines(int count)
    {
        for (int number = 1; number <= count; ++number)
            channel_write(0, std::to_string(number) + "\r\n");
    }
};

TEST_F(Console, WrapsAtEightyColumns)
{
    channel_write(0, std::string(80, 'a') + std::string(80, 'b') + std::string(40, 'c'));
    EXPECT_EQ(row_text(cursor_row - 2), std::string(80, 'a'));
    EXPECT_EQ(row_text(cursor_row - 1), std::string(80, 'b'));
    EXPECT_EQ(row_text(cursor_row), std::string(40, 'c'));
}

TEST_F(Console, ShowsControlCharactersAndBrokenEscapes)
{
    const std::pair<std::string, std::string> cases[] = {
        {"a\tb\r\001\200c", "a       bc"},
        {"*\b", "*"},
        {"\b\bab\bc", "ac"},
        {std::string(71, 'a') + "\tb", "b"},
        {"\033[5Ax", "\033[5Ax"},
        {"\033[mx", "\033[mx"},
        {"\033[0;0;0;0;0;0;0;00mx", "x"},
        {"\033[0;0;0;0;0;0;0;000mx", "\033[0;0;0;0;0;0;0;000mx"},
    };
    for (const auto& [written, shown] : cases) {
        channel_write(0, "\n" + written);
        EXPECT_EQ(row_text(cursor_row), shown);
    }
}

TEST_F(Console, AppliesColourSequences)
{
    const std::pair<std::string, int> cases[] = {
        {"1;31", 0x0c}, {"1;2", 0x07}, {"33;44", 0x16}, {"30;4", 0x01},           {"5", 0x87},
        {"6", 0xf8},    {"7", 0x78},   {"47;40", 0x07}, {"99999999999999", 0x07},
    };
    for (const auto& [parameters, wanted] : cases) {
        channel_write(0, "\n\033[0m\033[" + parameters + "mx");
        EXPECT_EQ(cell_at(cursor_row, 0).attribute, wanted) << parameters;
    }
}

TEST_F(Console, IsShownAgainInItsFirstColours)
{
    channel_write(0, "\033[31ma");
    handle_key(key::f1);
    channel_write(0, "b");
    EXPECT_EQ(cell_at(cursor_row, 0).attribute, 0x04);
    EXPECT_EQ(cell_at(cursor_row, 1).attribute, 0x07);
}

TEST_F(Console, TakesItsColoursFromTheEnvironment)
{
    setenv("MUD_SCREEN", "gB?", 1);
    setenv("MUD_BAR", "iRf", 1);
    setenv("MUD_BOLD", "rb", 1);
    restart();
    channel_write(0, "\033[1ma\033[0mb");
    EXPECT_EQ(cell_at(cursor_row, 0).attribute, 0x05);
    EXPECT_EQ(cell_at(cursor_row, 1).attribute, 0x12);
    EXPECT_EQ(cell_at(bar_row, 0).attribute, 0xc8);

    setenv("MUD_MODE", "mono", 1);
    restart();
    EXPECT_EQ(cell_at(cursor_row, 1).attribute, 0x07);
    EXPECT_EQ(cell_at(bar_row, 0).attribute, 0x70);
}

TEST_F(Console, KeepsAScrolledViewInPlaceUntilAKeyIsTyped)
{
    print_numbered_lines(100);
    handle_key(key::page_up);
    handle_key(key::down);
    EXPECT_EQ(row_text(0), "57");
    EXPECT_EQ(cell_at(bar_row, 78).character, '#');

    channel_write(0, "more\n");
    EXPECT_EQ(row_text(0), "57");
    EXPECT_EQ(cell_at(bar_row, 78).character, '*');

    type("x");
    EXPECT_EQ(row_text(cursor_row - 1), "more");
    EXPECT_EQ(cell_at(bar_row, 78).character, ' ');
}

TEST_F(Console, ForgetsOnlyItsOldestRows)
{
    print_numbered_lines(1000);
    handle_key(key::home);
    handle_key(key::up);
    const int oldest = std::stoi(row_text(0));
    EXPECT_GT(oldest, 1000 - 313);
    EXPECT_LT(oldest, 1000 - 190);
    handle_key(key::end);
    handle_key(key::page_down);
    EXPECT_EQ(row_text(cursor_row - 1), "1000");
}

TEST_F(Console, EchoesKeysAndLimitsTheTypeAhead)
{
    type("a\tb\177\r");
    EXPECT_EQ(read_from(0), "a\tb\b\n");
    EXPECT_EQ(row_text(cursor_row - 1), "a<9>");
    type(std::string(300, 'k'));
    EXPECT_EQ(read_from(0).size(), 256U);
}

TEST_F(Console, RemembersEachLineOnce)
{
    enter("look\rsay\thi\r\rlooj\bk\r");
    EXPECT_EQ(row_text(history_row), "look");
    handle_key(key::left);
    handle_key(key::left);
    EXPECT_EQ(row_text(history_row), "say     hi");
    handle_key(key::insert);
    EXPECT_EQ(read_from(0), "say\thi");
    handle_key(key::right);
    handle_key(key::right);
    EXPECT_EQ(row_text(history_row), "look");
}

TEST_F(Console, DropsTheOldestHistoryWhenItIsFull)
{
    for (int number = 1000; number < 2000; ++number)
        enter(std::to_string(number) + "\r");
    for (int step = 0; step < 1000; ++step)
        handle_key(key::left);
    EXPECT_NEAR(std::stoi(row_text(history_row)), 1650, 52);
}

TEST_F(Console, KeepsTheEchoFilterOfEachChannelApart)
{
    connect_second_console();
    EXPECT_EQ(channel_write(0, "\377\373"), 2);
    channel_write(1, "\001a\377\375b");
    channel_write(0, "\001");
    type("c");
    read_from(1);
    EXPECT_EQ(row_text(cursor_row), "abc");

    handle_key(key::f1);
    enter("secret\r");
    EXPECT_EQ(row_text(cursor_row - 1), "");
    EXPECT_EQ(row_text(history_row), "");
}

TEST_F(Console, KeysAndHangUpsStayWithTheConsoleTheyWerePressedOn)
{
    type("first");
    handle_key(key::f1 + 1);
    handle_key(key::alt_h);
    connect_second_console();
    EXPECT_EQ(channel_poll(channel_bit(0) | channel_bit(1)), channel_bit(0));
    EXPECT_EQ(read_from(0), "first");

    handle_key(key::alt_h);
    handle_key(key::f1);
    EXPECT_EQ(channel_poll(channel_bit(0) | channel_bit(1)), channel_bit(1));
    EXPECT_EQ(read_from(1), "");
}

TEST_F(Console, RefusesChannelsThatAreNotConnected)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(channel_write(3, "x"), -1);
    EXPECT_EQ(channel_write(50, "x"), -1);
    EXPECT_EQ(channel_error.number, bad_channel);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "\nWARNING: accessing inactive channel #3\n\nERROR: invalid channel #40\n");
}

} // namespace
} // namespace corvane
