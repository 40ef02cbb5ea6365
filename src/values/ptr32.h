// A pointer as a record stores it. Parameters and locals use plain pointers; the two convert freely.
#pragma once

#include "values/arena.h"

#include <type_traits>

namespace corvane {

template <typename T>
class ptr32 {
public:
    constexpr ptr32() = default;
    constexpr ptr32(std::nullptr_t) {}
    ptr32(T* address) : offset_{address ? arena_offset(address) : 0} {}

    static constexpr ptr32 from_offset(std::int32_t offset)
    {
        ptr32 pointer;
        pointer.offset_ = offset;
        return pointer;
    }

    /// The 32-bit "address" that orders, hashes and reports see.
    constexpr std::int32_t offset() const { return offset_; }

    T* get() const { return offset_ != 0 ? arena_address<T>(offset_) : nullptr; }
    operator T*() const { return get(); }
    constexpr explicit operator bool() const { return offset_ != 0; }

    T* operator->() const { return arena_address<T>(offset_); }
    std::add_lvalue_reference_t<T> operator*() const { return *arena_address<T>(offset_); }

private:
    std::int32_t offset_ = 0;
};

static_assert(sizeof(ptr32<char>) == 4 && std::is_trivially_copyable_v<ptr32<char>>);

} // namespace corvane
