#include "compat/state_reset.h"

namespace corvane {

void reset_compat_state() {}

} // namespace corvane
