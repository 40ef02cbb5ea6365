// Listing what is inside an object. The lists count no references, and are good until the job ends.
#pragma once

#include "values/object_record.h"

#include <vector>

namespace corvane {

/// What lies directly in `container`, newest first.
std::vector<object*> all_inventory(const object& container);

/// What lies directly in `container`, and then the deep inventory of each of those in turn.
std::vector<object*> deep_inventory(object& container);

/// A walk over an inventory that VXC code may change along the way. It visits no object twice, none that has left, and
/// none that arrived after it began.
class inventory_walk {
public:
    explicit inventory_walk(object& container) : container_{container}, objects_{all_inventory(container)} {}

    /// Null at the end.
    object* next();

private:
    object& container_;
    std::vector<object*> objects_;
    std::size_t position_ = 0;
};

} // namespace corvane
