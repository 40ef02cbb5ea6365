// Linked into a driver with --wrap, this lets VXC code make its own allocations fail.
//
// The way in is the efun random, whose arguments below 1 otherwise mean nothing.
// random(-n - 1000000 * kind) lets the nth allocation from now on fail, with a
// failure_kind as below. random(0) ends this, and answers whether one has failed.
#include "interpreter/efun_arguments.h"
#include "interpreter/efuns.h"
#include "stand_in.h"
#include "values/allocator.h"
#include "values/reserves.h"

using namespace corvane;

STAND_IN(allocate_block, "_ZN7corvane14allocate_blockEm", wrapped_allocate_block, real_allocate_block);
STAND_IN(efun_random, "_ZN7corvane11efun_randomEPNS_6svalueE", wrapped_efun_random, real_efun_random);

namespace {

constexpr int orders_per_kind = 1000000;

/// The first two only return null, so that a catch can end the error.
enum class failure_kind {
    once,
    lasting,
    shortage, ///< As a full heap does: spends the reserves, and lasts until the collection that this asks for.
};

failure_kind kind = failure_kind::once;
int allocations_until_failure = 0;
bool has_failed = false;

bool is_to_fail()
{
    if (has_failed)
        return kind == failure_kind::lasting || (kind == failure_kind::shortage && memory.exhausted);
    has_failed = allocations_until_failure > 0 && --allocations_until_failure == 0;
    return has_failed;
}

} // namespace

void* wrapped_allocate_block(std::size_t bytes)
{
    if (!is_to_fail())
        return real_allocate_block(bytes);
    if (kind == failure_kind::shortage || memory.privilege == memory_privilege::system) {
        while (give_up_a_reserve()) {
        }
    }
    return nullptr;
}

svalue* wrapped_efun_random(svalue* sp)
{
    const int order = int_argument(sp, 1);
    if (order > 0)
        return real_efun_random(sp);
    allocations_until_failure = -order % orders_per_kind;
    kind = static_cast<failure_kind>(-order / orders_per_kind);
    return replace_with_truth(sp, std::exchange(has_failed, false));
}
