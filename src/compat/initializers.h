// How an object sets itself up in compatibility mode. Its variables all start
// as 0, and the hidden function __INIT gives them their values. There is no
// create: reset is told whether it is called for the first time.
#pragma once

#include "world/resets.h"

namespace corvane {

void call_initializers_and_reset(object& ob, reset_kind kind);

} // namespace corvane
