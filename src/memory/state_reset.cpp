#include "memory/state_reset.h"

#include "memory/gc_tracing.h"
#include "memory/heap_validation.h"
#include "memory/swap.h"

namespace corvane {

void reset_memory_state()
{
    reset_gc_clearing();
    reset_gc_counting();
    reset_heap_validation();
    reset_swap();
}

} // namespace corvane
