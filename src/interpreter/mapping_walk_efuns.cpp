// The efuns that call a function for each key of a mapping.
#include "interpreter/callback.h"
#include "interpreter/efun_arguments.h"
#include "values/lvalue.h"
#include "values/mapping.h"

namespace corvane {
namespace {

// Purges the caller's own mapping and hands back the same reference, so that each efun can do it
// inside the snapshot's initialiser, before the entries are captured.
mapping& without_destructed(mapping& entries)
{
    remove_destructed_from_mapping(entries);
    return entries;
}

/// A key whose object an earlier call has destructed is passed as 0.
void push_key(const svalue& key)
{
    push_value_copy(is_destructed_object(key) ? zero_svalue : key);
}

} // namespace

// Passes the key by value but the mapping's values as lvalues, so the function can change the
// mapping in place. What it returns is released.
svalue* efun_walk_mapping(svalue* sp)
{
    mapping& entries = mapping_argument(sp, 1);
    const callback function{sp, "Object used by walk_mapping destructed"};
    const mapping_snapshot snapshot{without_destructed(entries)};

    for (const auto& entry : snapshot) {
        const auto values = snapshot.values(entry);
        // The width decides how many slots one call needs: with 3 values to a key it is the key
        // and 3 lvalues, so 4.
        reserve_stack(1 + values.size());
        push_key(entry.key);
        for (svalue& value : values)
            push_value(lvalue_to(value));
        release_value(function.call(1 + static_cast<int>(values.size())));
    }
    return replace_with_int(sp, 0);
}

svalue* efun_filter_mapping(svalue* sp)
{
    mapping& entries = mapping_argument(sp, 1);
    const callback function{sp, "Object used by filter_mapping destructed"};
    const mapping_snapshot snapshot{without_destructed(entries)};
    // The result lies on the stack above the arguments while game code runs, so the stack owns it
    // if a call raises. At the end replace_with_top() puts it in the arguments' place.
    mapping& taken = push_value(mapping_value(allocate_mapping(snapshot.size(), entries.num_values))).as_mapping();

    for (const auto& entry : snapshot) {
        push_key(entry.key);
        if (function.accepts(1))
            assign_mapping_entry(taken, entry.key, snapshot.values(entry));
    }
    return replace_with_top(sp);
}

svalue* efun_map_mapping(svalue* sp)
{
    mapping& entries = mapping_argument(sp, 1);
    const callback function{sp, "Object used by map_mapping destructed"};
    const mapping_snapshot snapshot{without_destructed(entries)};
    // One value to a key, whatever the width of the source, because each call gives a single
    // result.
    mapping& results = push_value(mapping_value(allocate_mapping(snapshot.size(), 1))).as_mapping();

    for (const auto& entry : snapshot) {
        svalue& result = *insert_mapping_entry(results, entry.key);
        push_key(entry.key);
        result = function.call(1);
    }
    return replace_with_top(sp);
}

} // namespace corvane
