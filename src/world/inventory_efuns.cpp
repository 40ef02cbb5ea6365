// The efuns that list what is inside an object.
#include "interpreter/efun_arguments.h"
#include "world/inventory.h"

namespace corvane {

svalue* efun_all_inventory(svalue* sp)
{
    return replace_with_array(sp, array_of_objects(all_inventory(object_argument(sp, 1))));
}

svalue* efun_deep_inventory(svalue* sp)
{
    return replace_with_array(sp, array_of_objects(deep_inventory(object_argument(sp, 1))));
}

} // namespace corvane
