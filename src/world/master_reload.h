// Replacing a master that was destructed, which assert_master_ob_loaded (interpreter/master.h) does when the master
// is needed. A reload that is under way, or that failed, is kept between calls.
#pragma once

namespace corvane {

/// Forgets the old master and a failed reload, as at program start.
void reset_master_reload();

} // namespace corvane
