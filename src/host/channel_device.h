// What the channel layer asks of a kind of device. A device numbers its
// connections from 0 and knows nothing of channel numbers. An operation that
// fails returns -1 and leaves the reason in channel_error.
#pragma once

#include <cstdint>
#include <span>

namespace corvane {

/// Bit n stands for channel n or, within a device, for index n.
using channel_mask = std::uint32_t;

constexpr channel_mask channel_bit(int number)
{
    return channel_mask{1} << number;
}

inline constexpr int nothing_to_accept = 103;
inline constexpr int bad_channel = 128;

/// Why the last channel operation failed. reset_host_state() gives it its first value again.
struct channel_error_note {
    /// Meaningful only right after an operation has returned -1.
    int number = 0;
};
inline channel_error_note channel_error;

struct channel_device {
    int first_channel;
    int channel_count;
    int (*close)(int index);
    /// How many bytes were read; 0 when the connection has ended.
    int (*read)(int index, std::span<char> buffer);
    int (*write_char)(int index, char byte);
    /// Whether the device shows its user what they type.
    int (*set_echo)(int index, bool on);
};

/// Whether `index` is among those that exist and those that are connected. If not, complains and sets channel_error.
bool check_channel_index(int index, channel_mask existing, channel_mask connected);

} // namespace corvane
