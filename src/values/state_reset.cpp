#include "values/state_reset.h"

#include "values/shared_strings.h"

namespace corvane {

void reset_values_state()
{
    shared_strings = {};
}

} // namespace corvane
