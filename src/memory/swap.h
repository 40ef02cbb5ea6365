// Moving the programs of idle objects out to the swap file, and back.
//
// An object's program is only in memory (swap_num is -1), only in the file
// (O_SWAPPED is set and the program is null), or in both. A program never
// changes, so its image stays valid and is written once, however often the
// object is swapped. While a program is out, its image keeps its references to
// its name, its strings and the programs it inherits.
//
// Images are trusted when they come back. The file lies in the mudlib, so it is
// locked against game code, whatever the master allows.
#pragma once

#include "interpreter/world_services.h"

#include <cstdint>

namespace corvane {

struct object;
struct program;

/// For the status report.
struct swap_statistics {
    std::int32_t used_blocks = 0;
    std::int32_t used_bytes = 0;
    std::int32_t unswapped_blocks = 0; ///< Those of the used blocks whose program is in memory as well.
    std::int32_t unswapped_bytes = 0;
    std::int32_t free_blocks = 0;
    std::int32_t free_bytes = 0;
    std::int32_t file_size = 0;
    std::uint32_t reused_bytes = 0;
};

swap_statistics current_swap_statistics();

/// True when the program left memory. One that is shared, running or needed at any moment stays.
bool swap(object& ob);

/// A copy of a swapped object's program to look at, good until the next call. It is no block of the heap, so the
/// garbage collector can have it when the heap is full. The object stays swapped.
program& peek_at_swapped_program(const object& ob);

/// For an object with a swap_num that is being freed or given another program: gives up its place in the file.
/// Its program is in memory afterwards. Never raises.
void remove_swap_entry(object& ob);

/// At shutdown.
void delete_swap_file();

/// Closes the swap file and removes it, as delete_swap_file does, and forgets who had which part of it. Objects that
/// still name a place in the file must be forgotten with it.
void reset_swap();

} // namespace corvane
