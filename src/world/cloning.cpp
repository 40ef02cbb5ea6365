// Clones share their blueprint's program, and are told apart by a number behind its name.
#include "compiler/program.h"
#include "config/mode.h"
#include "interpreter/command_giver.h"
#include "values/runtime_error.h"
#include "values/wrapping.h"
#include "world/destruction.h"
#include "world/heart_beat.h"
#include "world/loader.h"
#include "world/object_list.h"
#include "world/object_names.h"
#include "world/resets.h"
#include "world/user_ids.h"

#include <string>

namespace corvane {
namespace {

/// How clones are numbered.
struct clone_numbering {
    /// The number that the next clone tries first.
    std::int32_t counter = 0;
};
clone_numbering clones;

/// No object can be loaded or renamed to such a name, but the counter comes round again.
std::string unused_clone_name(const object& blueprint)
{
    for (;;) {
        std::string name = blueprint.c_name() + ('#' + std::to_string(clones.counter));
        clones.counter = wrapping_add(clones.counter, 1);
        if (!lookup_object_name(name))
            return name;
    }
}

object& make_clone(object& blueprint)
{
    object& clone = new_object_record(unused_clone_name(blueprint), *blueprint.program);
    reference_prog(*blueprint.program, "clone_object");
    clone.flags = O_CLONE | (blueprint.flags & (O_APPROVED | O_WILL_CLEAN_UP));
    enter_object(clone);
    return clone;
}

/// A variable that was declared with a value starts with the one it has in the blueprint by now.
[[maybe_unused]] void copy_initial_values(object& clone, object& blueprint)
{
    const std::span<variable_entry> variables = blueprint.program->variables();
    for (std::size_t index = 0; index < variables.size(); ++index) {
        if (has_initial_value(variables[index]))
            clone.variables()[index] = copy_value(blueprint.variables()[index]);
    }
}

[[maybe_unused]] void inherit_creator(object& clone, const object& blueprint)
{
    clone.uid = clone.euid = blueprint.uid || !this_job.current_object ? blueprint.uid : this_job.current_object->uid;
}

} // namespace

object* clone_object(std::string_view name)
{
    const command_giver_scope keep_command_giver;
    if (!compat_mode && this_job.current_object && !this_job.current_object->euid)
        raise_runtime_error("Illegal to call clone_object() with effective user 0\n");
    object* blueprint = find_or_load_object(name);
    if (!blueprint)
        return nullptr;
    if (blueprint->container || (blueprint->has(O_CLONE) && is_clone_name(blueprint->c_name())))
        raise_runtime_error("Cloning a bad object !\n");
    set_heart_beat(*blueprint, false);

    object& clone = make_clone(*blueprint);
    if constexpr (compat_mode) {
        inherit_creator(clone, *blueprint);
    } else {
        destruct_on_error(clone, [&] {
            copy_initial_values(clone, *blueprint);
            assign_uids_from_creator_file(clone);
        });
    }
    if (!clone.destructed())
        call_create_or_reset(clone, reset_kind::creation);
    return if_alive(&clone);
}

void reset_clone_numbering()
{
    clones = {};
}

} // namespace corvane
