// The efuns that call a function for, or in, each item of an array.
//
// The function may store into the array, but cannot change its size, and the
// argument keeps it alive. So an item is read afresh after every call.
#include "interpreter/apply.h"
#include "interpreter/callback.h"
#include "interpreter/efun_arguments.h"
#include "interpreter/world_services.h"

#include <algorithm>
#include <bitset>
#include <vector>

namespace corvane {
namespace {

/// The items for which `is_wanted(svalue&)` holds. A destructed object makes no more calls, and so takes no more.
template <typename Test>
array& filter_items(array& items, Test is_wanted)
{
    std::bitset<max_array_size> wanted;
    int count = 0;
    for (int index = 0; index < items.size && !this_job.current_object->destructed(); ++index) {
        if (is_wanted(items[index])) {
            wanted[index] = true;
            ++count;
        }
    }

    owned_array taken{allocate(count)};
    for (int index = 0, next = 0; next < count; ++index) {
        if (wanted[index])
            taken[next++] = fetch_value(items[index]);
    }
    return taken.take();
}

/// What `result_for(svalue&)` hands over for each item; 0 for those after the current object's end.
template <typename Function>
array& map_items(array& items, Function result_for)
{
    owned_array results{allocate(items.size)};
    for (int index = 0; index < items.size && !this_job.current_object->destructed(); ++index)
        results[index] = result_for(items[index]);
    return results.take();
}

/// The object that an item is or names, loaded if need be.
object* object_of_item(svalue& item)
{
    clear_if_destructed(item);
    if (item.type == T_OBJECT)
        return &item.as_object();
    if (item.type != T_STRING)
        return nullptr;
    // Loading runs code that may overwrite the item.
    const owned_value name{copy_value(item)};
    return find_or_load_object(name.get().text());
}

/// The answer of the object that `item` is or names, with its reference; 0 when there is no such object or function.
svalue call_in_item(svalue& item, shared_string function, std::span<svalue> arguments)
{
    object* const ob = object_of_item(item);
    if (!ob || this_job.current_object->destructed())
        return int_value(0);
    push_extra_args(arguments);
    return take_answer(apply_top_level(function.c_str(), *ob, static_cast<int>(arguments.size())));
}

shared_string function_name_argument(svalue* sp)
{
    return make_string_shared(typed_argument(sp, 2, T_STRING));
}

/// Values of other types than these are never the same, and each makes a group of its own.
bool same_group_key(const svalue& left, const svalue& right)
{
    const bool is_comparable =
        left.type == T_INT || left.type == T_STRING || left.type == T_ARRAY || left.type == T_OBJECT;
    return is_comparable && values_equal(left, right);
}

array& unique_array(array& items, shared_string function, const svalue& skip)
{
    const owned_array keys{allocate(items.size)};
    std::vector<std::vector<object*>> groups;

    for (svalue& item : items) {
        object* const ob = item.type == T_OBJECT ? if_alive(&item.as_object()) : nullptr;
        svalue* const answer = ob ? apply_top_level(function.c_str(), *ob, 0) : nullptr;
        if (!answer || same_group_key(*answer, skip))
            continue;
        std::size_t group = 0;
        while (group < groups.size() && !same_group_key(*answer, keys[static_cast<int>(group)]))
            ++group;
        if (group == groups.size()) {
            keys[static_cast<int>(group)] = copy_value(*answer);
            groups.emplace_back();
        }
        groups[group].push_back(ob);
    }

    owned_array result{allocate(std::ssize(groups))};
    std::transform(groups.begin(), groups.end(), result.get().begin(),
                   [](const auto& group) { return array_value(array_of_objects(group)); });
    return result.take();
}

} // namespace

svalue* efun_filter_array(svalue* sp)
{
    array& items = array_argument(sp, 1);
    const callback function{sp, "object used by filter_array destructed"};
    const auto is_accepted = [&](svalue& item) {
        push_value(fetch_value(item));
        return function.accepts(1);
    };
    return replace_with_array(sp, filter_items(items, is_accepted));
}

svalue* efun_map_array(svalue* sp)
{
    array& items = array_argument(sp, 1);
    const callback function{sp, "object used by map_array destructed"};
    const auto result_for = [&](svalue& item) {
        push_value(fetch_value(item));
        return function.call(1);
    };
    return replace_with_array(sp, map_items(items, result_for));
}

svalue* efun_filter_objects(svalue* sp)
{
    array& items = array_argument(sp, 1);
    const shared_string function = function_name_argument(sp);
    const auto agrees = [&](svalue& item) {
        return owned_value{call_in_item(item, function, arguments_from(sp, 3))}.get().is_true();
    };
    charge_eval_cost();
    return replace_with_array(sp, filter_items(items, agrees));
}

svalue* efun_map_objects(svalue* sp)
{
    array& items = array_argument(sp, 1);
    const shared_string function = function_name_argument(sp);
    const auto answer_of = [&](svalue& item) { return call_in_item(item, function, arguments_from(sp, 3)); };
    charge_eval_cost();
    return replace_with_array(sp, map_items(items, answer_of));
}

svalue* efun_unique_array(svalue* sp)
{
    array& items = array_argument(sp, 1);
    const shared_string function = function_name_argument(sp);
    const svalue& skip = push_value(copy_value(argument(sp, 3)));
    clear_destructed_in_array(items);
    charge_eval_cost();
    return replace_with_array(sp, unique_array(items, function, skip));
}

} // namespace corvane
