/*
 * Records that an object is to continue with one of the programs it inherits, and keeps what must
 * be adjusted when that happens. Scheduling finds the successor by name and stores one record per
 * object, marking the program as having a replacement pending. Closures registered afterwards are
 * copied into the record; one registered without a pending record marks the object instead, which
 * bars later scheduling. Whoever finishes with a record must release it, since it owns references.
 */
#include "interpreter/replace_program.h"

#include "compiler/simul_efuns.h"
#include "interpreter/apply.h"
#include "values/runtime_error.h"

#include <algorithm>
#include <string>

namespace corvane {
namespace {

// Brings the name into the form that c_name() is compared with: "/std/room" becomes "std/room.c".
// Only one leading slash is removed.
std::string program_name_for(std::string_view file)
{
    if (file.starts_with('/'))
        file.remove_prefix(1);
    return std::string{file} + (file.ends_with(".c") ? "" : ".c");
}

/// Depth first. A program that is inherited along many paths is searched only on the first.
std::optional<function_location> find_inherited_program_by_name(std::string_view name, program& whole)
{
    std::vector<function_location> waiting{{&whole, {}, 0, 0}};
    std::vector<const program*> searched;
    while (!waiting.empty()) {
        const function_location place = waiting.back();
        waiting.pop_back();
        // The name is tested before the search for repeats, and the starting program is excluded,
        // so an object cannot be given its own program as successor.
        if (place.defined_in != &whole && place.defined_in->c_name() == name)
            return place;
        if (std::find(searched.begin(), searched.end(), place.defined_in) != searched.end())
            continue;
        searched.push_back(place.defined_in);
        const auto first_new = std::ssize(waiting);
        for (const inherit_entry& inherit : place.defined_in->inherits()) {
            if (!inherit.is_indirect)
                enter_inherit(whole, waiting.emplace_back(place), inherit);
        }
        // The stack is popped from its end. Reversing the new entries makes the first inherit come
        // out first, and all below it is searched before the second.
        std::reverse(waiting.begin() + first_new, waiting.end());
    }
    return std::nullopt;
}

replace_program_record* find_pending_replace_program(const object& ob)
{
    // A quick no. The flag belongs to the program, which other objects may share, so when it is
    // set the records must still be searched for this object.
    if ((ob.program->prog_flags & P_REPLACE_PENDING) == 0)
        return nullptr;
    const auto found = std::find_if(replace_programs.pending.rbegin(), replace_programs.pending.rend(),
                                    [&ob](const replace_program_record& record) { return record.ob == &ob; });
    return found != replace_programs.pending.rend() ? &*found : nullptr;
}

} // namespace

void schedule_replace_program(object& ob, std::string_view file)
{
    if (&ob == simul_efuns.simul_efun_object)
        raise_runtime_error("replace_program on simul_efun object\n");
    if (ob.has(O_CLOSURES_BOUND))
        raise_runtime_error("Cannot shedule replace_program after binding lambda closures\n");
    program& present = loaded_program(ob);
    const auto successor = find_inherited_program_by_name(program_name_for(file), present);
    if (!successor)
        raise_runtime_error("program to replace the current with has to be inherited\n");

    // A second call before the change takes place only exchanges the successor. The closures
    // collected so far and the single reference to the object stay in the record.
    if (replace_program_record* const record = find_pending_replace_program(ob)) {
        record->successor = *successor;
    } else {
        replace_programs.pending.push_back({&reference_object(ob), *successor, {}});
        present.prog_flags |= P_REPLACE_PENDING;
    }
}

void register_closure_for_replace_program(object& ob, const svalue& closure, const svalue& arguments,
                                          const svalue& expression)
{
    replace_program_record* const record = find_pending_replace_program(ob);
    if (!record) {
        // Makes a later schedule_replace_program() raise, because this closure was not recorded
        // for adjustment.
        ob.set(O_CLOSURES_BOUND);
        return;
    }
    // Only this copy can fail.
    const svalue kept_expression = copy_value(expression);
    record->adjustments.push_back({copy_value(closure), copy_value(arguments), kept_expression});
}

// Gives back the three copies of each adjustment and the object reference taken when scheduling.
// The record is not removed from the pending list here, so this must be called only once for it.
void release_replace_program_record(const replace_program_record& record)
{
    for (const closure_adjustment& adjustment : record.adjustments) {
        release_value(adjustment.closure);
        release_value(adjustment.arguments);
        release_value(adjustment.expression);
    }
    release_object(*record.ob);
}

} // namespace corvane
