// The PC's keyboard, played by the operator's terminal. A character is its own
// code; an extended key is 256 plus the scan code that the PC's BIOS gives it.
// ESC directly before a letter is that letter with Alt.
#pragma once

#include <cstdint>
#include <optional>

namespace corvane {

using key_code = std::uint16_t;

namespace key {
inline constexpr key_code first_extended = 0x100;
inline constexpr key_code unnamed = first_extended; ///< any extended key that is not listed here
inline constexpr key_code shift_tab = 0x10f;
inline constexpr key_code alt_e = 0x112;
inline constexpr key_code alt_s = 0x11f;
inline constexpr key_code alt_f = 0x121;
inline constexpr key_code alt_h = 0x123;
inline constexpr key_code alt_z = 0x12c;
inline constexpr key_code alt_x = 0x12d;
inline constexpr key_code alt_m = 0x132;
inline constexpr key_code f1 = 0x13b;
inline constexpr key_code f10 = 0x144;
inline constexpr key_code home = 0x147;
inline constexpr key_code up = 0x148;
inline constexpr key_code page_up = 0x149;
inline constexpr key_code left = 0x14b;
inline constexpr key_code right = 0x14d;
inline constexpr key_code end = 0x14f;
inline constexpr key_code down = 0x150;
inline constexpr key_code page_down = 0x151;
inline constexpr key_code insert = 0x152;
inline constexpr key_code del = 0x153;
} // namespace key

/// Call it once, after open_terminal.
void set_up_keyboard();

/// Tells the keyboard that the terminal has something to read.
void notice_keys();

/// True from notice_keys until read_key has found nothing more.
bool keys_may_wait();

/// The next key, if one has been pressed. Never waits.
std::optional<key_code> read_key();

/// Forgets that keys were noticed, as at program start. The keys that ncurses has defined stay defined.
void reset_keyboard();

} // namespace corvane
