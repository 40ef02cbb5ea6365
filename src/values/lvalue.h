// Values that designate a place: a variable, an item, a character or a range.
//
// A T_LVALUE points at a slot or at a record. The slot may be a T_LVALUE itself
// (a parameter that was passed by reference), so lvalues form chains.
//
// A plain lvalue holds no reference, and is for places that cannot vanish while
// it lives. A protected one owns a record that keeps the array or mapping around
// the place alive, so that it can be passed to a function that does what it likes.
#pragma once

#include "values/svalue.h"

namespace corvane {

/// The subtype of a T_LVALUE.
enum lvalue_kind : std::int16_t { LVALUE_PLAIN, LVALUE_OWNS_RECORD };

/// A plain lvalue to a slot that is static or lies in a block.
inline svalue lvalue_to(svalue& slot)
{
    return {T_LVALUE, LVALUE_PLAIN, arena_offset(&slot)};
}

/// The end of the chain that begins at `place`: a slot, or the record of a character or range.
inline svalue& final_target(svalue& place)
{
    svalue* target = &place;
    while (target->type == T_LVALUE || target->type == T_PROTECTED_LVALUE)
        target = &target->as<svalue>();
    return *target;
}

/// Whether the end of a chain is a character or a range rather than a whole slot.
constexpr bool is_part(const svalue& target)
{
    return target.type >= T_STRING_INDEX_LVALUE;
}

constexpr bool is_character(const svalue& target)
{
    return target.type == T_STRING_INDEX_LVALUE || target.type == T_PROTECTED_STRING_INDEX_LVALUE;
}

/// An lvalue to one character of the string in `holder`, or to the range [start, end) of the string or array there.
/// There is only one such lvalue at a time: it must be used or protected before the next is made.
svalue character_lvalue(svalue& holder, int index);
svalue range_lvalue(svalue& holder, int start, int end);

/// A protected form of the plain `lvalue`. Takes over `protector`, the value that keeps the place alive.
[[nodiscard]] svalue protect_lvalue(svalue lvalue, svalue protector);

/// What a character or range holds now, with a reference of its own.
[[nodiscard]] svalue read_part(svalue& part);

/// Stores `value`, which the caller keeps, in a character or range. A value of the wrong type changes nothing.
void assign_to_part(svalue& part, const svalue& value);

/// Releases what a protected lvalue keeps alive and frees its record.
void release_lvalue_record(svalue& record);

/// Forgets the record that serves the plain lvalues to characters and ranges, which keeps its address.
void reset_plain_lvalue();

} // namespace corvane
