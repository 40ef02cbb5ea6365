// Which of the two programs is being built.
#pragma once

namespace corvane {

/// True in compat-driver, false in driver. Test it with `if constexpr`.
inline constexpr bool compat_mode = CORVANE_COMPAT_MODE;

} // namespace corvane
