/*
 * Collects the contents of containers by following their next_inside links, either one level deep
 * or all the way down.
 */
#include "world/inventory.h"

namespace corvane {
namespace {

void append_inventory(std::vector<object*>& found, const object& container)
{
    for (object* inside = container.first_inside; inside; inside = inside->next_inside)
        found.push_back(inside);
}

} // namespace

std::vector<object*> all_inventory(const object& container)
{
    std::vector<object*> found;
    append_inventory(found, container);
    return found;
}

std::vector<object*> deep_inventory(object& container)
{
    std::vector<object*> found;
    std::vector<object*> unopened{&container};
    while (!unopened.empty()) {
        const auto known = std::ssize(found);
        append_inventory(found, *unopened.back());
        unopened.pop_back();
        // Pushed in reverse, so the first one found is opened first. If a box holds A and B, and A
        // holds C, the result is A, B, C.
        unopened.insert(unopened.end(), found.rbegin(), found.rend() - known);
    }
    return found;
}

object* inventory_walk::next()
{
    while (position_ < objects_.size()) {
        object* const ob = objects_[position_++];
        // Skips what has moved elsewhere since the list was made.
        if (ob->container == &container_)
            return ob;
    }
    return nullptr;
}

} // namespace corvane
