// Listing what is inside an object.
#include "interpreter/efun_arguments.h"

#include <vector>

namespace corvane {
namespace {

void append_inventory(std::vector<object*>& found, const object& container)
{
    for (object* inside = container.first_inside; inside; inside = inside->next_inside)
        found.push_back(inside);
}

/// What lies directly in `container`, and then the deep inventory of each of those in turn.
std::vector<object*> deep_inventory(object& container)
{
    std::vector<object*> found;
    std::vector<object*> unopened{&container};
    while (!unopened.empty()) {
        const auto known = std::ssize(found);
        append_inventory(found, *unopened.back());
        unopened.pop_back();
        unopened.insert(unopened.end(), found.rbegin(), found.rend() - known);
    }
    return found;
}

} // namespace

svalue* efun_all_inventory(svalue* sp)
{
    std::vector<object*> found;
    append_inventory(found, object_argument(sp, 1));
    return replace_with_array(sp, array_of_objects(found));
}

svalue* efun_deep_inventory(svalue* sp)
{
    return replace_with_array(sp, array_of_objects(deep_inventory(object_argument(sp, 1))));
}

} // namespace corvane
