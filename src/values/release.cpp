// Dropping references. Freeing a container releases what it holds, which may be
// a container again, as deep as the game has cared to nest them. Past a modest
// depth the last reference is put aside instead, and dropped when the C++ stack
// has unwound.
#include "values/array.h"
#include "values/check.h"
#include "values/closure_record.h"
#include "values/lvalue.h"
#include "values/mapping.h"
#include "values/object_record.h"

#include <vector>

namespace corvane {
namespace {

constexpr int max_release_depth = 64;

/// How deep the releases nest on the C++ stack, and the containers whose release waits for it to unwind.
struct release_queue {
    int depth = 0;
    std::vector<svalue> postponed_containers;
};
release_queue releases;

void free_container(svalue container)
{
    ++releases.depth;
    if (container.type == T_CLOSURE) {
        release_closure_value(container);
    } else if (container.type == T_MAPPING) {
        container.as_mapping().ref = 0;
        free_mapping(container.as_mapping());
    } else {
        release_values(container.as_array().items());
        discard_array_block(container.as_array());
    }
    --releases.depth;
}

[[gnu::noinline]] void release_last_reference(svalue container)
{
    if (releases.depth == max_release_depth) {
        releases.postponed_containers.push_back(container);
        return;
    }
    free_container(container);
    while (releases.depth == 0 && !releases.postponed_containers.empty()) {
        const svalue postponed = releases.postponed_containers.back();
        releases.postponed_containers.pop_back();
        free_container(postponed);
    }
}

template <typename Count>
void release_container(svalue container, Count& ref)
{
    CHECK(ref > 0);
    if (ref > 1)
        --ref;
    else
        release_last_reference(container);
}

} // namespace

void release_counted_value(svalue value)
{
    switch (value.type) {
    case T_STRING:
        if (value.subtype == STR_SHARED)
            release_shared_string(value.as_shared());
        else if (value.subtype == STR_MALLOCED)
            free_block(&value.as<char>());
        break;
    case T_SYMBOL:
        release_shared_string(value.as_shared());
        break;
    case T_ARRAY:
    case T_QUOTED_ARRAY:
        if (value.as_array().ref != array::stuck_count)
            release_container(value, value.as_array().ref);
        break;
    case T_MAPPING:
        release_container(value, value.as_mapping().ref);
        break;
    case T_OBJECT:
        release_object(value.as_object());
        break;
    case T_CLOSURE:
        if (has_closure_record(value))
            release_container(value, value.as<closure_record>().ref);
        else
            release_object(value.as_object());
        break;
    case T_LVALUE:
        if (value.subtype == LVALUE_OWNS_RECORD)
            release_lvalue_record(value.as<svalue>());
        break;
    case T_GUARD_MAPPING:
        unlock_guard_mapping(value.as_mapping());
        break;
    default:
        break;
    }
}

void reset_release_queue()
{
    releases = {};
}

void release_values(std::span<const svalue> values)
{
    for (const svalue& value : values)
        release_value(value);
}

} // namespace corvane
