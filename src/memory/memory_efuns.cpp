// The efuns with which a game asks for memory to be given back.
#include "interpreter/efun_arguments.h"
#include "memory/swap.h"
#include "values/main_loop_jobs.h"

namespace corvane {

svalue* efun_swap(svalue* sp)
{
    object& ob = object_argument(sp, 1);
    if (&ob != this_job.current_object)
        swap(ob);
    return drop_arguments(sp);
}

svalue* efun_garbage_collection(svalue* sp)
{
    request_garbage_collection();
    return drop_arguments(sp);
}

} // namespace corvane
