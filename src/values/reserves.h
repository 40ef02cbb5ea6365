// Memory set aside for when there is no more.
//
// Three blocks are held and never used. When the allocator runs dry it gives
// up one of them and tries again, so that the work under way can finish; which
// ones it may take depends on who is allocating. Every shortage also asks for a
// garbage collection, after which the reserves are allocated again.
#pragma once

#include <cstdint>

namespace corvane {

/// Each level may spend its own reserve and those of the levels below it.
enum class memory_privilege { user, master, system };

/// At system privilege an allocation never fails: it succeeds or ends the program.
inline memory_privilege allocation_privilege = memory_privilege::user;

struct memory_reserve {
    std::int32_t size;     ///< in bytes; 0 for no such reserve
    void* block = nullptr; ///< null while the reserve is spent
};

inline memory_reserve user_reserve{800000};
inline memory_reserve master_reserve{50000};
inline memory_reserve system_reserve{100000};

/// An allocation has failed since the last garbage collection.
inline bool memory_exhausted = false;

/// When not 0, what the main loop owes the master's slow_shut_down: a reserve could not be refilled.
inline int slow_shutdown_minutes = 0;

/// At start-up. A reserve that cannot be had stays missing.
void allocate_memory_reserves();

/// After a collection. Leaves the privilege at user level.
void refill_memory_reserves();

void gc_mark_memory_reserves();

/// For the allocator, when it has run dry. True: a reserve was freed, try again. False: the allocation fails.
[[nodiscard]] bool give_up_a_reserve();

} // namespace corvane
