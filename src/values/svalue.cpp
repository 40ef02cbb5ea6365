/*
 * Copies, stores and compares tagged values while keeping the count of references right. A copy
 * goes through copy_counted_value, which adds a reference or builds a new string, and replaces an
 * lvalue by what it leads to. A store goes through move_value, which first makes the value
 * storable, then follows the chain from the slot to its end and writes there. New content is in
 * place before the old is released.
 */
#include "values/svalue.h"

#include "values/array.h"
#include "values/bulk_work.h"
#include "values/closure_record.h"
#include "values/lvalue.h"
#include "values/mapping.h"
#include "values/object_record.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace corvane {
namespace {

/// A float is its mantissa times two to the power of its exponent less this.
constexpr int mantissa_bits = 31;
// Unsigned, because two to the power of 31 does not fit a signed int.
constexpr double mantissa_scale = 1U << mantissa_bits;

// A malloced text belongs to one value, so it is duplicated. Constant and borrowed texts fall to
// the default and come back as shared strings.
svalue copy_string_value(const svalue& string)
{
    switch (string.subtype) {
    case STR_SHARED:
        return shared_string_value(reference_shared_string(string.as_shared()));
    case STR_MALLOCED:
        return new_string_value(string.text());
    default:
        return shared_string_value(share_string_or_raise(string.text()));
    }
}

/// What the chain that begins at `reference` leads to.
svalue copy_referred_value(svalue reference)
{
    // A part has no slot of its own to copy, so its value is read out of the whole that contains
    // it.
    svalue& target = final_target(reference);
    return is_part(target) ? read_part(target) : fetch_value(target);
}

} // namespace

svalue float_value(double number)
{
    constexpr double largest = std::numeric_limits<double>::max();
    int exponent = 0;
    // NaN is sorted out first because clamp would let it through. The fraction lies strictly
    // between -1 and 1, so the scaled mantissa fits 32 bits; digits beyond that are cut off. 1.0
    // is 0.5 times two to the 1st: subtype 1, payload 1073741824.
    const double fraction = std::isnan(number) ? 0.0 : std::frexp(std::clamp(number, -largest, largest), &exponent);
    return {T_FLOAT, static_cast<std::int16_t>(exponent), static_cast<std::int32_t>(fraction * mantissa_scale)};
}

double svalue::as_double() const
{
    // The inverse of float_value: 1073741824 with subtype 1 is scaled by two to the power of -30,
    // which gives 1.0.
    return std::ldexp(payload, subtype - mantissa_bits);
}

svalue new_string_value(std::string_view text)
{
    return new_string_value(text, {});
}

svalue new_string_value(std::string_view first, std::string_view second)
{
    // One byte more than the text and no further slack, since svalue::text() derives the length
    // from the size of the block.
    auto* const text = static_cast<char*>(allocate_block_or_raise(first.size() + second.size() + 1));
    pay_for(first.size() + second.size(), work_rate::bytes_copied);
    *std::copy(second.begin(), second.end(), std::copy(first.begin(), first.end(), text)) = '\0';
    return malloced_string_value(text);
}

svalue new_object_value(object* ob)
{
    return if_alive(ob) ? object_value(reference_object(*ob)) : int_value(0);
}

svalue copy_counted_value(const svalue& value)
{
    switch (value.type) {
    case T_STRING:
        return copy_string_value(value);
    case T_SYMBOL:
        reference_shared_string(value.as_shared());
        break;
    case T_ARRAY:
    case T_QUOTED_ARRAY:
        reference_array(value.as_array());
        break;
    case T_OBJECT:
        reference_object(value.as_object());
        break;
    case T_MAPPING:
        ++value.as_mapping().ref;
        break;
    case T_CLOSURE:
        // A closure without a record has an object as its payload, so the count is kept there.
        ++(has_closure_record(value) ? value.as<closure_record>().ref : value.as_object().ref);
        break;
    case T_LVALUE:
        return copy_referred_value(value);
    default:
        break;
    }
    return value;
}

svalue fetch_value(svalue& place)
{
    clear_if_destructed(place);
    return copy_value(place);
}

svalue settle_value(svalue value)
{
    // Releases the original on leaving, after the copy is made and also when copying raises.
    const owned_value transient{value};
    return copy_counted_value(value);
}

void assign_value(svalue& place, const svalue& value)
{
    // The copy has its own reference before the old content goes, so assigning a slot to itself is
    // harmless.
    move_value(place, copy_value(value));
}

void move_value(svalue& place, svalue value)
{
    // Comes before `place` is touched: if it raises, the old content is still there.
    value = place_value(value);
    svalue& target = final_target(place);
    if (is_part(target)) {
        // The guard keeps the caller's reference and drops it at the end, whether or not the part
        // accepts the value.
        const owned_value replacement{value};
        assign_to_part(target, value);
    } else {
        release_value(std::exchange(target, value));
    }
}

shared_string make_string_shared(svalue& string)
{
    // The shared string exists before the exchange, so a failure leaves `string` as it was.
    if (string.subtype != STR_SHARED)
        release_value(std::exchange(string, shared_string_value(share_string_or_raise(string.text()))));
    return string.as_shared();
}

bool take_shared_twin(svalue& string)
{
    const shared_string twin = find_shared_string(string.text());
    if (twin)
        release_value(std::exchange(string, shared_string_value(reference_shared_string(twin))));
    return static_cast<bool>(twin);
}

bool is_destructed_object(const svalue& value)
{
    return value.type == T_OBJECT && value.as_object().destructed();
}

void clear_if_destructed(svalue& place)
{
    // The slot is 0 before the object loses the reference.
    if (is_destructed_object(place))
        release_object(take_value(place).as_object());
}

bool values_equal(const svalue& left, const svalue& right)
{
    if (left.type != right.type)
        return false;
    switch (left.type) {
    case T_STRING:
        // Equal texts share one string, so comparing offsets is enough.
        if (left.subtype == STR_SHARED && right.subtype == STR_SHARED)
            return left.payload == right.payload;
        return left.text() == right.text();
    case T_INT:
    case T_ARRAY:
    case T_OBJECT:
    case T_MAPPING:
        return left.payload == right.payload;
    // Here the subtype is part of the identity: two floats may have one mantissa and different
    // exponents, and a symbol quoted once differs from the same one quoted twice.
    case T_FLOAT:
    case T_CLOSURE:
    case T_SYMBOL:
    case T_QUOTED_ARRAY:
        return left.payload == right.payload && left.subtype == right.subtype;
    default:
        return false;
    }
}

} // namespace corvane
