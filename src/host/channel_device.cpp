/*
 * Admits an index only when its bit is set in both masks; either complaint fails with the same
 * bad_channel.
 */
#include "host/channel_device.h"

#include <cstdio>
#include <limits>

namespace corvane {

bool check_channel_index(int index, channel_mask existing, channel_mask connected)
{
    // Tested first, because channel_bit may not shift by a negative or too large number.
    const bool in_range = index >= 0 && index < std::numeric_limits<channel_mask>::digits;
    if (!in_range || (existing & channel_bit(index)) == 0)
        std::fprintf(stderr, "\nERROR: invalid channel #%d\n", index);
    else if ((connected & channel_bit(index)) == 0)
        std::fprintf(stderr, "\nWARNING: accessing inactive channel #%d\n", index);
    else
        return true;
    channel_error.number = bad_channel;
    return false;
}

} // namespace corvane
