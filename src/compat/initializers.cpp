/*
 * Runs __INIT at creation only, then reset with 0 at creation and 1 later, unless the object is
 * destructed by then.
 */
#include "compat/initializers.h"

#include "interpreter/apply.h"

namespace corvane {

void call_initializers_and_reset(object& ob, reset_kind kind)
{
    if (kind == reset_kind::creation)
        apply_top_level("__INIT", ob, 0);
    if (ob.destructed())
        return;
    push_integer(kind == reset_kind::creation ? 0 : 1);
    apply_top_level("reset", ob, 1);
}

} // namespace corvane
