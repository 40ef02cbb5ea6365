// An instruction costs one tick, but some take time in proportion to their operands.
// Those pay more for very large ones, or an endless loop around them would hold the
// game for minutes before its budget ran out. Less than a rate costs nothing extra.
#pragma once

#include <cstddef>

namespace corvane {

/// How much of each kind of work is done for one tick: some tens of microseconds.
enum class work_rate : std::size_t {
    bytes_copied = 1 << 20,
    bytes_searched = 1 << 15,
    bytes_compiled = 1 << 12,
    items_visited = 1 << 10,
    items_arranged = 1 << 8,
};

/// Takes them from the running job, which is stopped at its next instruction if that was too much. Defined by the
/// interpreter.
void spend_ticks(std::size_t ticks);

inline void pay_for(std::size_t amount, work_rate rate)
{
    if (const std::size_t ticks = amount / static_cast<std::size_t>(rate); ticks > 0) [[unlikely]]
        spend_ticks(ticks);
}

} // namespace corvane
