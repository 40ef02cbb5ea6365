#include "values/arena.h"

namespace corvane {

alignas(64) std::byte arena[arena_size];

} // namespace corvane
