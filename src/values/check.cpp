/*
 * Hands a failed CHECK to fatal_error, the place before the condition.
 */
#include "values/check.h"

#include "values/runtime_error.h"

namespace corvane {

void check_failed(const char* condition, const char* file, int line)
{
    fatal_error("Check failed at %s:%d: %s\n", file, line, condition);
}

} // namespace corvane
