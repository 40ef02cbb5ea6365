#include "platform/keyboard.h"

#include "platform/terminal.h"

#include <algorithm>
#include <cctype>

#define NCURSES_NOMACROS
#include <curses.h>

namespace corvane {
namespace {

constexpr int escape = 27;

struct translation {
    int from;
    key_code to;
};

constexpr translation curses_keys[] = {
    {KEY_BACKSPACE, '\b'},       {KEY_ENTER, '\r'},         {KEY_BTAB, key::shift_tab}, {KEY_HOME, key::home},
    {KEY_UP, key::up},           {KEY_PPAGE, key::page_up}, {KEY_END, key::end},        {KEY_DOWN, key::down},
    {KEY_NPAGE, key::page_down}, {KEY_LEFT, key::left},     {KEY_RIGHT, key::right},    {KEY_IC, key::insert},
    {KEY_DC, key::del},
};

constexpr translation alt_letters[] = {
    {'e', key::alt_e}, {'f', key::alt_f}, {'h', key::alt_h}, {'m', key::alt_m},
    {'s', key::alt_s}, {'x', key::alt_x}, {'z', key::alt_z},
};

struct key_sequence {
    const char* bytes;
    int curses_key;
};

/// Terminals often send these whatever their description says.
constexpr key_sequence common_sequences[] = {
    {"\033[A", KEY_UP},      {"\033[B", KEY_DOWN},   {"\033[C", KEY_RIGHT},  {"\033[D", KEY_LEFT},
    {"\033[H", KEY_HOME},    {"\033OH", KEY_HOME},   {"\033[1~", KEY_HOME},  {"\033[F", KEY_END},
    {"\033OF", KEY_END},     {"\033[4~", KEY_END},   {"\033[2~", KEY_IC},    {"\033[3~", KEY_DC},
    {"\033[5~", KEY_PPAGE},  {"\033[6~", KEY_NPAGE}, {"\033[Z", KEY_BTAB},   {"\033[11~", KEY_F(1)},
    {"\033[12~", KEY_F(2)},  {"\033[13~", KEY_F(3)}, {"\033[14~", KEY_F(4)}, {"\033[15~", KEY_F(5)},
    {"\033[17~", KEY_F(6)},  {"\033[18~", KEY_F(7)}, {"\033[19~", KEY_F(8)}, {"\033[20~", KEY_F(9)},
    {"\033[21~", KEY_F(10)}, {"\033OP", KEY_F(1)},   {"\033OQ", KEY_F(2)},   {"\033OR", KEY_F(3)},
    {"\033OS", KEY_F(4)},    {"\033[[A", KEY_F(1)},  {"\033[[B", KEY_F(2)},  {"\033[[C", KEY_F(3)},
    {"\033[[D", KEY_F(4)},   {"\033[[E", KEY_F(5)},  {"\033OA", KEY_UP},     {"\033OB", KEY_DOWN},
    {"\033OC", KEY_RIGHT},   {"\033OD", KEY_LEFT},
};

/// What the keyboard knows of the terminal's input. reset_keyboard() gives it its first value again.
struct keyboard_watch {
    bool input_noticed = false;
};
keyboard_watch keyboard;

template <std::size_t Size>
key_code translate(const translation (&table)[Size], int code)
{
    const auto* row = std::find_if(table, table + Size, [&](translation entry) { return entry.from == code; });
    return row == table + Size ? key::unnamed : row->to;
}

/// The rest of a key's sequence that ncurses does not know must not be taken for typing.
void skip_control_sequence()
{
    constexpr int first_final_byte = '@';
    for (int byte = wgetch(stdscr); byte != ERR && byte < first_final_byte;)
        byte = wgetch(stdscr);
}

key_code key_after_escape()
{
    const int next = wgetch(stdscr);
    if (next == '[' || next == 'O') {
        skip_control_sequence();
        return key::unnamed;
    }
    if (next > 0 && next < KEY_MIN && std::isalpha(next) != 0)
        return translate(alt_letters, std::tolower(next));
    if (next != ERR)
        ungetch(next);
    return escape;
}

key_code to_key_code(int code)
{
    if (code == escape)
        return key_after_escape();
    if (code < key::first_extended)
        return static_cast<key_code>(code);
    if (code >= KEY_F(1) && code <= KEY_F(10))
        return static_cast<key_code>(key::f1 + code - KEY_F(1));
    return translate(curses_keys, code);
}

} // namespace

void set_up_keyboard()
{
    if (!terminal_is_open())
        return;
    for (const auto& [bytes, curses_key] : common_sequences) {
        if (key_defined(bytes) == 0)
            define_key(bytes, curses_key);
    }
}

void notice_keys()
{
    keyboard.input_noticed = true;
}

bool keys_may_wait()
{
    return keyboard.input_noticed && terminal_is_open();
}

void reset_keyboard()
{
    keyboard = {};
}

std::optional<key_code> read_key()
{
    while (keys_may_wait()) {
        const int code = wgetch(stdscr);
        if (code == ERR)
            keyboard.input_noticed = false;
        else if (code != KEY_RESIZE)
            return to_key_code(code);
    }
    return std::nullopt;
}

} // namespace corvane
