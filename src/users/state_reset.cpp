/*
 * Assigns fresh values to the structs it can reach, and calls a reset function for state kept
 * elsewhere, such as the trace lock.
 */
#include "users/state_reset.h"

#include "users/ed/ed.h"
#include "users/ed/line_list.h"
#include "users/input_loop.h"
#include "users/interactive.h"
#include "users/output.h"
#include "users/trace_lines.h"

namespace corvane {

void reset_users_state()
{
    connected_users = {};
    outgoing = {};
    input_loop = {};
    reset_trace_lines();
    all_line_lists = {};
    reset_ed();
}

} // namespace corvane
