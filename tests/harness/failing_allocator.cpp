// Linked into a driver with --wrap, this lets VXC code make its own allocations fail.
//
// The way in is the efun random, whose arguments below 1 otherwise mean nothing.
// random(-n) lets the nth allocation from now on fail; random(-1000000 - n) that
// one and all that follow. random(0) ends this, and answers whether one has failed.
#include "interpreter/efun_arguments.h"
#include "values/reserves.h"

using namespace corvane;

void* real_allocate_block(std::size_t bytes) asm("__real__ZN7corvane14allocate_blockEm");
void* wrapped_allocate_block(std::size_t bytes) asm("__wrap__ZN7corvane14allocate_blockEm");
svalue* real_efun_random(svalue* sp) asm("__real__ZN7corvane11efun_randomEPNS_6svalueE");
svalue* wrapped_efun_random(svalue* sp) asm("__wrap__ZN7corvane11efun_randomEPNS_6svalueE");

namespace {

constexpr int lasting_failure = 1000000;

int allocations_until_failure = 0;
bool failure_lasts = false;
bool has_failed = false;

} // namespace

void* wrapped_allocate_block(std::size_t bytes)
{
    if (allocations_until_failure == 0 || allocation_privilege == memory_privilege::system ||
        --allocations_until_failure > 0)
        return real_allocate_block(bytes);
    allocations_until_failure = failure_lasts ? 1 : 0;
    has_failed = true;
    return nullptr;
}

svalue* wrapped_efun_random(svalue* sp)
{
    const int order = int_argument(sp, 1);
    if (order > 0)
        return real_efun_random(sp);
    allocations_until_failure = -order % lasting_failure;
    failure_lasts = -order > lasting_failure;
    return replace_with_truth(sp, std::exchange(has_failed, false));
}
