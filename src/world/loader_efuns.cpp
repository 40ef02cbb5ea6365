// The efuns that find, make, rename and destruct objects.
#include "interpreter/efun_arguments.h"
#include "world/destruction.h"
#include "world/loader.h"

namespace corvane {

svalue* efun_find_object(svalue* sp)
{
    // No VXC code runs and nothing is loaded; a name that no object has passes null to
    // replace_with_object.
    return replace_with_object(sp, find_object(string_argument(sp, 1)));
}

svalue* efun_clone_object(svalue* sp)
{
    charge_eval_cost();
    return replace_with_object(sp, clone_object(string_argument(sp, 1)));
}

svalue* efun_rename_object(svalue* sp)
{
    object& ob = object_argument(sp, 1);
    // When the master refuses, this returns without an error, so the efun ends the same way
    // whether or not the name changed.
    rename_object(ob, string_argument(sp, 2));
    return drop_arguments(sp);
}

svalue* efun_destruct(svalue* sp)
{
    charge_eval_cost();
    destruct_object(object_argument(sp, 1));
    return drop_arguments(sp);
}

} // namespace corvane
