// Any value as text for people to read: what sprintf makes of %O.
//
// The master may add to the name of an object, and meanwhile change any array or
// mapping. So the value is laid out first, with gaps for its objects and without
// running VXC code, and only then is the master asked to help fill the gaps.
#pragma once

#include "values/svalue.h"

#include <string>

namespace corvane {

/// Throws format_failure when the text grows too long, as that of a value which contains itself does.
std::string svalue_to_string(const svalue& value);

} // namespace corvane
