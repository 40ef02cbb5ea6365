// Delayed calls. Entries wait in due order and each stores only its distance
// from the one before, so letting time pass touches just the head. Of two that
// fall due in the same second, the one made later runs first. An index of the
// seconds beside the list (call_out_index.h) finds where a new one goes.
#pragma once

#include "values/object_record.h"

#include <optional>

namespace corvane {

/// Schedules `function`: the name of a function in `owner`, or a closure. Takes the function and the arguments out
/// of their slots, which become 0.
void schedule_call_out(object& owner, svalue& function, std::int32_t delay, std::span<svalue> arguments);

/// The seconds until the first call_out of that name in `owner` falls due.
std::optional<std::int32_t> find_call_out(const object& owner, std::string_view function);

/// As find_call_out, and cancels that call_out.
std::optional<std::int32_t> remove_call_out(const object& owner, std::string_view function);

/// A new array with one array for each pending call_out: object, function, seconds left, arguments.
[[nodiscard]] array& call_out_info();

/// Only between jobs. An error ends no more than the call_out that it happens in.
void run_due_call_outs();

/// Sends the call_outs' lines of the status report to the command giver. Returns the bytes of their records.
int call_out_status(bool verbose);

/// Walks the pending call_outs and the free entries, and fails a check if they do not add up.
void check_call_out_list();

// For the garbage collector, in the order of its phases.
void drop_destructed_call_outs();
void clear_call_out_refs();
void count_call_out_refs();

/// Forgets every call_out and pooled entry, as at program start; the heap's own reset takes their blocks.
void reset_call_outs();

} // namespace corvane
