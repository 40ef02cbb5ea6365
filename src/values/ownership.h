// Initial values are made while a file is compiled, before its object exists,
// and are handed to the object afterwards.
#pragma once

#include "values/svalue.h"

namespace corvane {

/// Charges every array and mapping within `value` to the user of `owner`, and binds every closure there to `owner`.
void transfer_value_owner(svalue& value, object& owner);

} // namespace corvane
