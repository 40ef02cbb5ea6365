// Beside the list of pending call_outs, which is in due order and can only be
// walked from its head: the seconds in which they fall due, each with the last
// call_out that falls due in it, so that a new one finds its place at once.
//
// A skip list in permanent blocks, ordered by the second. It holds exactly the
// seconds in which some pending call_out falls due. A second here is a number
// that does not change while the call_outs in it wait; call_outs.cpp says how it
// is counted.
#pragma once

#include <cstdint>

namespace corvane {

struct call_out_entry;

struct second_search {
    /// The latest second before the one searched, and its last call_out; null when there is none.
    std::int64_t before = 0;
    call_out_entry* last_before = nullptr;
    /// Whether the second searched is in the index.
    bool found = false;
};

second_search search_second(std::int64_t second);

/// The last call_out due in `second`; null when none is.
call_out_entry* last_due_in(std::int64_t second);

/// Raises when memory is short. After it, one add_due_second needs no memory.
void reserve_due_second();

/// `second` must not be in the index yet.
void add_due_second(std::int64_t second, call_out_entry& last);

/// `second` must be in the index.
void set_last_due_in(std::int64_t second, call_out_entry& last);
void remove_due_second(std::int64_t second);

/// Gives a second another number, which must leave it between the same neighbours.
void renumber_due_second(std::int64_t second, std::int64_t renumbered);

/// Forgets every second, as at program start. The nodes are left to the heap's own reset.
void reset_call_out_index();

} // namespace corvane
