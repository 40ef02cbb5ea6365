#include "values/lvalue.h"

#include "values/array.h"

#include <algorithm>
#include <new>

namespace corvane {
namespace {

/// What an lvalue points at when it designates more, or less, than a plain slot.
struct lvalue_record {
    /// Its tag says which kind of record this is, and its payload points at the slot.
    svalue link;
    std::int32_t start;
    std::int32_t end;

    // In protected records only.
    svalue protector;
    /// The array or shared string that a part was cut from. Once the slot holds another, stores are ignored.
    svalue whole;

    svalue& holder() const { return link.as<svalue>(); }
    bool is_protected() const { return link.type >= T_PROTECTED_STRING_INDEX_LVALUE; }
    bool is_stale() const
    {
        return is_protected() && (holder().type != whole.type || holder().payload != whole.payload);
    }
};

static_assert(sizeof(lvalue_record) == 32);

/// Serves every plain lvalue to a character or a range.
lvalue_record plain_part;

lvalue_record& record_of(svalue& link)
{
    return *reinterpret_cast<lvalue_record*>(&link);
}

svalue plain_part_lvalue(value_type tag, svalue& holder, int start, int end)
{
    plain_part = {{tag, 0, arena_offset(&holder)}, start, end, {}, {}};
    return lvalue_to(plain_part.link);
}

value_type protected_tag(value_type plain)
{
    return static_cast<value_type>(plain - T_STRING_INDEX_LVALUE + T_PROTECTED_STRING_INDEX_LVALUE);
}

void remember_whole(lvalue_record& record)
{
    if (record.holder().type == T_STRING)
        make_string_shared(record.holder());
    assign_value(record.whole, record.holder());
}

void store_character(const lvalue_record& part, char character)
{
    svalue& holder = part.holder();
    if (character == '\0') {
        // A length is read from the size of the block, so the shortened text needs a block of its own.
        move_value(holder, new_string_value(holder.text().substr(0, part.start)));
        return;
    }
    if (holder.subtype != STR_MALLOCED)
        move_value(holder, new_string_value(holder.text()));
    (&holder.as<char>())[part.start] = character;
}

void replace_string_range(const lvalue_record& part, std::string_view replacement)
{
    const std::string_view old_text = part.holder().text();
    const std::string_view pieces[] = {old_text.substr(0, part.start), replacement, old_text.substr(part.end)};
    auto* const text =
        static_cast<char*>(allocate_block_or_raise(pieces[0].size() + pieces[1].size() + pieces[2].size() + 1));
    char* end = text;
    for (const std::string_view piece : pieces)
        end = std::copy(piece.begin(), piece.end(), end);
    *end = '\0';
    move_value(part.holder(), malloced_string_value(text));
}

svalue* assign_items(svalue* slot, std::span<const svalue> items)
{
    for (const svalue& item : items)
        assign_value(*slot++, item);
    return slot;
}

/// The items may be all that keeps the array alive, and one of them may be the very slot that holds it.
void overwrite_array_range(const lvalue_record& part, array& replacement)
{
    const owned_value held{copy_value(part.holder())};
    assign_items(&held.get().as_array()[part.start], replacement.items());
}

void replace_array_range(const lvalue_record& part, array& replacement)
{
    array& old_array = part.holder().as_array();
    owned_value result{array_value(allocate(part.start + replacement.size + (old_array.size - part.end)))};
    svalue* slot = result.get().as_array().begin();
    slot = assign_items(slot, old_array.items().first(part.start));
    slot = assign_items(slot, replacement.items());
    assign_items(slot, old_array.items().subspan(part.end));
    move_value(part.holder(), result.take());
}

} // namespace

svalue character_lvalue(svalue& holder, int index)
{
    return plain_part_lvalue(T_STRING_INDEX_LVALUE, holder, index, index + 1);
}

svalue range_lvalue(svalue& holder, int start, int end)
{
    return plain_part_lvalue(holder.type == T_STRING ? T_STRING_RANGE_LVALUE : T_ARRAY_RANGE_LVALUE, holder, start,
                             end);
}

svalue protect_lvalue(svalue lvalue, svalue protector)
{
    owned_value held_protector{protector};
    auto* const record = new (allocate_block_or_raise(sizeof(lvalue_record)))
        lvalue_record{{T_PROTECTED_LVALUE, 0, lvalue.payload}, 0, 0, held_protector.take(), int_value(0)};
    owned_value result{{T_LVALUE, LVALUE_OWNS_RECORD, arena_offset(record)}};
    if (is_part(lvalue.as<svalue>())) {
        record->link = {protected_tag(plain_part.link.type), 0, plain_part.link.payload};
        record->start = plain_part.start;
        record->end = plain_part.end;
        remember_whole(*record);
    }
    return result.take();
}

svalue read_part(svalue& part)
{
    const lvalue_record& record = record_of(part);
    const svalue& whole = record.is_protected() ? record.whole : record.holder();
    if (whole.type == T_ARRAY)
        return array_value(copy_array_range(whole.as_array(), record.start, record.end - 1));
    if (is_character(part))
        return int_value(static_cast<signed char>(whole.c_str()[record.start]));
    return new_string_value(whole.text().substr(record.start, std::max(record.end - record.start, 0)));
}

void assign_to_part(svalue& part, const svalue& value)
{
    lvalue_record& record = record_of(part);
    if (record.is_stale() || value.type != (is_character(part) ? T_INT : record.holder().type))
        return;
    if (value.type == T_ARRAY && value.as_array().size == record.end - record.start)
        return overwrite_array_range(record, value.as_array());

    if (value.type == T_INT) {
        // A character that was set to 0 through this record has become the end of its string.
        if (record.holder().c_str()[record.start] != '\0')
            store_character(record, static_cast<char>(value.payload));
    } else if (value.type == T_STRING) {
        replace_string_range(record, value.text());
        record.end = record.start + static_cast<int>(value.text().size());
    } else {
        replace_array_range(record, value.as_array());
        record.end = record.start + value.as_array().size;
    }
    if (record.is_protected())
        remember_whole(record);
}

void reset_plain_lvalue()
{
    plain_part = {};
}

void release_lvalue_record(svalue& record)
{
    release_value(record_of(record).whole);
    release_value(record_of(record).protector);
    free_block(&record);
}

} // namespace corvane
