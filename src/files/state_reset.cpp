/*
 * Hands the whole reset to the write lock's own reset function.
 */
#include "files/state_reset.h"

#include "files/open_file.h"

namespace corvane {

void reset_files_state()
{
    reset_write_lock();
}

} // namespace corvane
