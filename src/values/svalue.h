// A value of the game language: a tag, a subtype and one word.
//
// An svalue is plain data; copying the struct counts nothing. Every svalue that
// is *stored* (on the value stack, in a variable, in an array) holds exactly one
// reference to what it names, and the functions below keep that true.
//
// Two kinds of value never come to rest anywhere but on the value stack: a
// constant string, and a reference (T_LVALUE). Whatever copies or stores one
// stores a shared string, or the value referred to, in its place.
#pragma once

#include "values/ptr32.h"
#include "values/shared_strings.h"

#include <span>
#include <string_view>

namespace corvane {

struct array;
struct mapping;
struct object;

/// The numbers show in typeof(), and take part in the orders of alists and mapping keys.
enum value_type : std::int16_t {
    T_INVALID,
    T_LVALUE,
    T_INT,
    T_STRING,
    T_ARRAY,
    T_OBJECT,
    T_MAPPING,
    T_FLOAT,        ///< payload: mantissa; subtype: exponent
    T_CLOSURE,      ///< subtype: closure kind
    T_SYMBOL,       ///< payload: a shared string; subtype: number of quotes
    T_QUOTED_ARRAY, ///< subtype: number of quotes

    // Only at the far end of a T_LVALUE; see lvalue.h.
    T_STRING_INDEX_LVALUE,
    T_STRING_RANGE_LVALUE,
    T_ARRAY_RANGE_LVALUE,
    T_PROTECTED_STRING_INDEX_LVALUE,
    T_PROTECTED_STRING_RANGE_LVALUE,
    T_PROTECTED_ARRAY_RANGE_LVALUE,
    T_PROTECTED_LVALUE,
    T_GUARD_MAPPING,
};

/// The subtype of a T_STRING. No text holds a NUL.
enum string_kind : std::int16_t {
    STR_MALLOCED, ///< a block of exactly length + 1 bytes, owned by this one value
    STR_CONSTANT, ///< a static text, or one in a block that outlives the value
    STR_SHARED,   ///< one reference to a shared string
    STR_BORROWED, ///< the text of another value's malloced string; see interpreter/borrowed_strings.h
};

struct svalue {
    value_type type;
    std::int16_t subtype;
    std::int32_t payload;

    /// Only the number 0 is false.
    constexpr bool is_zero() const { return type == T_INT && payload == 0; }
    constexpr bool is_true() const { return !is_zero(); }

    template <typename T>
    T& as() const
    {
        return *arena_address<T>(payload);
    }
    array& as_array() const { return as<array>(); }
    mapping& as_mapping() const { return as<mapping>(); }
    object& as_object() const { return as<object>(); }
    shared_string as_shared() const { return shared_string::from_offset(payload); }
    double as_double() const;

    /// The text of a string of any kind, or of a symbol.
    const char* c_str() const { return &as<const char>(); }

    /// The text of a string. Its length comes from the size of its block, without a scan.
    [[gnu::always_inline]] std::string_view text() const
    {
        if (subtype == STR_CONSTANT)
            return c_str();
        return {c_str(), block_text_length(c_str(), subtype == STR_SHARED ? shared_string::prefix_size : 0)};
    }
};

static_assert(sizeof(svalue) == 8 && alignof(svalue) == 4);

// Values that take over a reference which the caller already holds.

constexpr svalue int_value(std::int32_t number)
{
    return {T_INT, 0, number};
}

/// Not-a-number becomes 0.0, and an infinity the largest float of its sign.
svalue float_value(double number);

constexpr svalue shared_string_value(shared_string string)
{
    return {T_STRING, STR_SHARED, string.offset()};
}

inline svalue malloced_string_value(char* text)
{
    return {T_STRING, STR_MALLOCED, arena_offset(text)};
}

/// `text` must be static or lie in a block: not on the C++ stack, not in a std::string.
inline svalue constant_string_value(const char* text)
{
    return {T_STRING, STR_CONSTANT, arena_offset(text)};
}

inline svalue array_value(array& items)
{
    return {T_ARRAY, 0, arena_offset(&items)};
}

inline svalue mapping_value(mapping& entries)
{
    return {T_MAPPING, 0, arena_offset(&entries)};
}

// Values that make a reference of their own.

/// A malloced copy of `text`, which holds no NUL. Raises when memory is short.
[[nodiscard]] svalue new_string_value(std::string_view text);

/// A malloced string of `first` followed by `second`.
[[nodiscard]] svalue new_string_value(std::string_view first, std::string_view second);

/// One more reference to `ob`; the number 0 when it is null or destructed.
[[nodiscard]] svalue new_object_value(object* ob);

/// What a lookup gives for an absent key.
inline constexpr svalue zero_svalue = int_value(0);

/// Whether `value` is of a kind that cannot be stored as it is.
constexpr bool is_transient(const svalue& value)
{
    return value.type == T_LVALUE || (value.type == T_STRING && value.subtype == STR_CONSTANT);
}

[[nodiscard]] svalue copy_counted_value(const svalue& value);
[[nodiscard]] svalue settle_value(svalue value);
void release_counted_value(svalue value);

/// A copy of `value` with a reference of its own. Raises when a string cannot be copied.
[[nodiscard]] inline svalue copy_value(const svalue& value)
{
    return value.type == T_INT ? value : copy_counted_value(value);
}

/// As copy_value, for reading a variable or an item: a destructed object reads as 0, and is 0 there afterwards.
[[nodiscard]] svalue fetch_value(svalue& place);

/// Takes over the reference of `value` and returns it in a form that may be stored. Releases it when it raises.
[[nodiscard]] inline svalue place_value(svalue value)
{
    return is_transient(value) ? settle_value(value) : value;
}

/// Drops the reference that `value` holds. Never raises, never runs VXC code, and does not recurse on depth.
inline void release_value(svalue value)
{
    if (value.type != T_INT)
        release_counted_value(value);
}

void release_values(std::span<const svalue> values);

/// Forgets the containers whose release was put off, as at program start.
void reset_release_queue();

/// Moves a value out of its slot, which becomes 0. The reference passes to the caller.
[[nodiscard]] inline svalue take_value(svalue& slot)
{
    return std::exchange(slot, int_value(0));
}

/// Stores a copy of `value` in `place`, or through it when it is an lvalue, and releases the old content.
void assign_value(svalue& place, const svalue& value);

/// As assign_value, but takes over the reference of `value`, also when it raises.
void move_value(svalue& place, svalue value);

/// Turns a string value of any kind into a shared one, in place. Raises when memory is short.
shared_string make_string_shared(svalue& string);

/// A string of its own whose text is shared already gives up its text for a reference to the shared one. False when
/// there is none.
bool take_shared_twin(svalue& string);

bool is_destructed_object(const svalue& value);

/// Makes `place` the number 0 when it holds a destructed object.
void clear_if_destructed(svalue& place);

/// What == answers: strings compare by text, everything else by identity.
bool values_equal(const svalue& left, const svalue& right);

/// Holds one value across calls that can raise.
class owned_value {
public:
    explicit owned_value(svalue value) : value_{value} {}
    owned_value(const owned_value&) = delete;
    owned_value& operator=(const owned_value&) = delete;
    ~owned_value() { release_value(value_); }

    svalue& get() { return value_; }
    const svalue& get() const { return value_; }

    /// Hands the reference to the caller.
    [[nodiscard]] svalue take() { return take_value(value_); }

private:
    svalue value_;
};

} // namespace corvane
