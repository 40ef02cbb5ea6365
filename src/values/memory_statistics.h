// The allocator's report, for the debug command "malloc" and the efun debug_info.
#pragma once

namespace corvane {

/// Sends the table to the command giver.
void print_memory_statistics();

} // namespace corvane
