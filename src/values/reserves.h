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

struct memory_reserve {
    std::int32_t size;     ///< in bytes; 0 for no such reserve
    void* block = nullptr; ///< null while the reserve is spent
};

/// The reserves, and what a shortage has left behind. reset_values_state() gives them their first value again, with
/// no block: whoever starts the game allocates them.
struct memory_reserves {
    /// At system privilege an allocation never fails: it succeeds or ends the program.
    memory_privilege privilege = memory_privilege::user;

    memory_reserve user_reserve{800000};
    memory_reserve master_reserve{50000};
    memory_reserve system_reserve{100000};

    /// An allocation has failed since the last garbage collection.
    bool exhausted = false;

    /// When not 0, what the main loop owes the master's slow_shut_down: a reserve could not be refilled.
    int slow_shutdown_minutes = 0;

    /// Even the system reserve is spent, and the program is on its way out.
    bool ending_for_want_of_memory = false;
};
inline memory_reserves memory;

/// At start-up. A reserve that cannot be had stays missing.
void allocate_memory_reserves();

/// After a collection. Leaves the privilege at user level.
void refill_memory_reserves();

void gc_mark_memory_reserves();

/// For the allocator, when it has run dry. True: a reserve was freed, try again. False: the allocation fails.
[[nodiscard]] bool give_up_a_reserve();

} // namespace corvane
