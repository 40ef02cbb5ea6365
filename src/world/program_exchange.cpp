// Carrying out replace_program (interpreter/replace_program.h).
#include "compiler/simul_efuns.h"
#include "interpreter/replace_program.h"
#include "memory/swap.h"
#include "world/main_loop.h"
#include "world/object_list.h"

#include <algorithm>

namespace corvane {
namespace {

/// Where each variable of the successor is in the object now. Virtual ones need not lie with the rest.
std::vector<int> surviving_variables(const program& present, const function_location& successor)
{
    // One entry for each variable of the successor, in its order. If it has three, and they lie at
    // 4, 5 and 9 in the object, the result is {4, 5, 9}.
    std::vector<int> indices(successor.defined_in->num_vars);
    for (int index = 0; index < std::ssize(indices); ++index)
        indices[index] = variable_index_in_object(present, *successor.defined_in, successor.variable_offset, index);
    return indices;
}

/// Moves the variables at `indices` to the front, and releases the others.
void keep_only_variables(object& ob, std::span<const int> indices)
{
    // The span's length comes from the program that the object still has, so the program may be
    // exchanged only after this.
    const std::span variables{ob.variables(), ob.program->num_vars};
    std::vector<svalue> kept;
    kept.reserve(indices.size());
    for (const int index : indices)
        kept.push_back(take_value(variables[index]));
    // This passes over the taken slots too, which works because take_value() leaves something
    // there that can be taken and released again.
    for (svalue& variable : variables)
        release_value(take_value(variable));
    std::copy(kept.begin(), kept.end(), variables.begin());
    // Of 10 variables with 4 kept, the object's size falls by 6 times sizeof(svalue).
    objects.bytes -= static_cast<std::int32_t>((variables.size() - kept.size()) * sizeof(svalue));
}

void exchange_program(object& ob, const replace_program_record& record)
{
    if (ob.swap_num != -1)
        remove_swap_entry(ob);
    forget_simul_efun_object(ob);
    // The indices must be found while ob.program is still the former program. They are needed
    // twice: to move the values now, and to adjust closures below.
    const std::vector<int> former_variables = surviving_variables(*ob.program, record.successor);
    keep_only_variables(ob, former_variables);

    // Referenced before the former program is let go, which may hold the last other reference to
    // its successor.
    reference_prog(*record.successor.defined_in, "replace_program");
    free_prog(*std::exchange(ob.program, record.successor.defined_in), true);
    ob.set(O_CLONE);
    if (ob.shadow_target)
        leave_shadow_chain(ob);

    if (!record.adjustments.empty()) {
        ob.set(O_CLOSURES_BOUND);
        adjust_closures_after_replace_program(record, former_variables);
        clear_top_level_state();
    }
}

} // namespace

void apply_pending_replace_programs()
{
    while (!replace_programs.pending.empty()) {
        // The record leaves the list before it is used, so that the list may grow during the
        // exchange without harm to it. The newest record goes first.
        const replace_program_record record = std::move(replace_programs.pending.back());
        replace_programs.pending.pop_back();
        // A destructed object keeps its program, but its record still has to be released.
        if (!record.ob->destructed())
            exchange_program(*record.ob, record);
        release_replace_program_record(record);
    }
}

} // namespace corvane
