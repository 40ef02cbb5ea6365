// The garbage collector, for what reference counting cannot free: cycles, and
// whatever only destructed objects or stuck counts still hold.
//
// It trusts no count. It sets them all to zero, counts every reference again
// from the roots while it marks the blocks it reaches, and frees the blocks left
// unmarked. Each file that keeps values or blocks outside objects takes part
// through hooks of its own, written with the services of values/gc_services.h.
// It often runs because the heap is full, so no hook may allocate a block.
#pragma once

namespace corvane {

/// A whole collection, and the refilling of the memory reserves. Only for the main loop, while no VXC code runs.
/// Leaves the allocation privilege at user level.
void garbage_collection();

} // namespace corvane
