// An array is one counted block: a small header, then its items. Its size is
// fixed for life, and every array of size 0 is the one static empty_array.
//
// The count has 16 bits. Once it reaches its maximum it sticks there, and only
// the garbage collector can free the array.
#pragma once

#include "values/svalue.h"
#include "values/wizlist_entry.h"

namespace corvane {

inline constexpr int max_array_size = 3000;

struct array {
    static constexpr std::int16_t stuck_count = INT16_MAX;

    std::int16_t size;
    std::int16_t ref;
    ptr32<wizlist_entry> owner; ///< who is charged with the items, if anyone

    svalue* begin() { return reinterpret_cast<svalue*>(this + 1); }
    svalue* end() { return begin() + size; }
    svalue& operator[](int index) { return begin()[index]; }
    std::span<svalue> items() { return {begin(), end()}; }
};

static_assert(sizeof(array) == 8);

/// What every empty array is. Never freed: its count is stuck from the start.
inline constexpr array empty_array_contents{0, array::stuck_count, {}};

/// It never changes, but the heap points at it: reset_values_state() gives it its contents again, where it is.
inline array empty_array = empty_array_contents;

/// The arrays alive, and the bytes of their headers and items.
struct array_totals {
    std::int32_t count = 0;
    std::int32_t memory = 0;
};
inline array_totals arrays;

/// A new array of `size` zeros with one reference. Raises on an illegal size, and when memory is short.
[[nodiscard]] array& allocate(std::int64_t size);

/// Frees an array whose items were moved out or released. Does not look at the count.
void discard_array_block(array& items);

inline array& reference_array(array& items)
{
    if (items.ref != array::stuck_count)
        ++items.ref;
    return items;
}

/// A new array of copies of the items `from` to `to` inclusive, cut to what exists.
[[nodiscard]] array& copy_array_range(array& items, int from, int to);

/// A new array of copies of `values`; a reference gives the value it refers to.
[[nodiscard]] array& copy_to_array(std::span<const svalue> values);

/// A new array that adds a reference to each of `objects`; one that is null or destructed gives 0.
[[nodiscard]] array& array_of_objects(std::span<object* const> objects);

/// Takes over the only reference to an array just made, and returns its first `size` items. The rest are numbers.
[[nodiscard]] array& truncate_array(array& items, int size);

void clear_destructed_in_array(array& items);

/// Charges the items to `owner`, who may be null, instead of the present owner.
void charge_array_to(array& items, wizlist_entry* owner);

/// The collector frees arrays without a word to their owners, so it draws up the accounts anew: it empties them,
/// and enters every array that it reaches.
void clear_array_totals();
void enter_array_in_accounts(const array& items);

/// The items of `left`, then those of `right`; destructed objects become 0. The caller keeps its references, but an
/// operand that has no other holder may be left full of zeros.
[[nodiscard]] array& add_array(array& left, array& right);

/// Holds an array, usually one that is being filled, across calls that can raise.
class owned_array {
public:
    explicit owned_array(array& items) : value_{array_value(items)} {}

    array& get() const { return value_.get().as_array(); }
    svalue& operator[](int index) const { return get()[index]; }

    /// Hands the reference to the caller.
    [[nodiscard]] array& take() { return value_.take().as_array(); }

private:
    owned_value value_;
};

} // namespace corvane
