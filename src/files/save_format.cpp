/*
 * Walks everything that the saved variables lead to with a stack of its own instead of recursion.
 * The variables seed the stack, and each container taken from it offers its contents to the same
 * test, which pushes only what is met for the first time. So cycles end, and seen_again marks what
 * needs a back reference.
 */
#include "files/save_format.h"

#include "values/array.h"
#include "values/mapping.h"
#include "values/object_record.h"

#include <algorithm>
#include <vector>

namespace corvane {

seen_table find_saved_containers(object& ob)
{
    seen_table seen;
    std::vector<svalue> unvisited;
    const auto meet = [&](const svalue& value) {
        if (is_container(value) && &value.as<array>() != &empty_array && !seen.note_seen_pointer(&value.as<char>()))
            unvisited.push_back(value);
    };

    const svalue* value = ob.variables();
    for (const variable_entry& variable : ob.program->variables()) {
        if (is_saved(variable))
            meet(*value);
        // Static variables occupy a slot too, so the pointer moves on even past those.
        ++value;
    }

    while (!unvisited.empty()) {
        const svalue container = unvisited.back();
        unvisited.pop_back();
        if (container.type == T_ARRAY) {
            std::ranges::for_each(container.as_array().items(), meet);
            continue;
        }
        remove_destructed_from_mapping(container.as_mapping());
        walk_mapping_entries(container.as_mapping(), [&](const svalue& key, std::span<svalue> values) {
            meet(key);
            std::ranges::for_each(values, meet);
        });
    }
    return seen;
}

} // namespace corvane
