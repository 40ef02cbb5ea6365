// The efuns that ask after the driver as a whole, or leave a job for its main loop.
#include "interpreter/efun_arguments.h"
#include "world/load_average.h"
#include "world/main_loop.h"
#include "world/options.h"

namespace corvane {

svalue* efun_shutdown(svalue* sp)
{
    shutdown();
    return drop_arguments(sp);
}

svalue* efun_query_mud_port(svalue* sp)
{
    return replace_with_int(sp, options.port);
}

svalue* efun_query_load_average(svalue* sp)
{
    return replace_with_string(sp, load_average_text());
}

} // namespace corvane
