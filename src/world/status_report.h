// What the driver tells of its memory and its tables. The reports go to the command giver.
#pragma once

#include <string_view>

namespace corvane {

/// `topic` is empty, "tables" or "swap". For any other nothing is sent, and the answer is false.
bool show_driver_status(std::string_view topic);

} // namespace corvane
