#include "text/state_reset.h"

namespace corvane {

void reset_text_state() {}

} // namespace corvane
