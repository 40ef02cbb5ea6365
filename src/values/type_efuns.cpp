// Testing the type of a value, and converting between types.
#include "interpreter/efun_arguments.h"
#include "values/scalar_text.h"
#include "values/text_scanning.h"

#include <algorithm>
#include <string>

namespace corvane {
namespace {

svalue* replace_with_type_test(svalue* sp, value_type type)
{
    return replace_with_truth(sp, sp->type == type);
}

/// What get_type_info tells beside the tag.
std::int32_t type_detail(const svalue& value)
{
    // -1 stands for a type without such a detail.
    switch (value.type) {
    case T_MAPPING:
        return value.as_mapping().num_values;
    case T_CLOSURE:
    case T_SYMBOL:
    case T_QUOTED_ARRAY:
        return value.subtype;
    default:
        return -1;
    }
}

/// Toward zero; a float beyond the numbers gives the nearest one.
std::int32_t truncated(double number)
{
    // The clamp comes before the cast, because casting a double out of range is undefined. 3.9
    // gives 3, -3.9 gives -3, and 1e10 gives 2147483647.
    return static_cast<std::int32_t>(std::clamp<double>(number, INT32_MIN, INT32_MAX));
}

/// The characters whose codes lead the array.
svalue text_of_codes(array& codes)
{
    std::string text;
    for (const svalue& code : codes) {
        // Keeps the low byte alone, so 321 counts as 65, and 256 ends the text just as 0 does.
        // {65, 66, 0, 67} gives "AB".
        const auto character = static_cast<char>(code.payload);
        if (code.type != T_INT || character == '\0')
            break;
        text += character;
    }
    return new_string_value(text);
}

/// With a 0 behind the last.
array& codes_of_text(std::string_view text)
{
    // The loop below fills all items but the last, which stays as allocate() made it. "AB" gives
    // {65, 66, 0}.
    array& codes = allocate(std::ssize(text) + 1);
    // Bytes from 128 up become negative codes, such as -23 for 0xE9; text_of_codes casts them back
    // to the same byte.
    std::transform(text.begin(), text.end(), codes.begin(),
                   [](char character) { return int_value(static_cast<signed char>(character)); });
    return codes;
}

} // namespace

svalue* efun_intp(svalue* sp)
{
    return replace_with_type_test(sp, T_INT);
}

svalue* efun_stringp(svalue* sp)
{
    return replace_with_type_test(sp, T_STRING);
}

svalue* efun_objectp(svalue* sp)
{
    return replace_with_type_test(sp, T_OBJECT);
}

svalue* efun_floatp(svalue* sp)
{
    return replace_with_type_test(sp, T_FLOAT);
}

svalue* efun_pointerp(svalue* sp)
{
    return replace_with_type_test(sp, T_ARRAY);
}

svalue* efun_mappingp(svalue* sp)
{
    return replace_with_type_test(sp, T_MAPPING);
}

svalue* efun_closurep(svalue* sp)
{
    return replace_with_type_test(sp, T_CLOSURE);
}

svalue* efun_symbolp(svalue* sp)
{
    return replace_with_type_test(sp, T_SYMBOL);
}

svalue* efun_referencep(svalue* sp)
{
    // The argument is itself a reference to a variable. The question is whether that variable
    // holds a reference in turn.
    const svalue* variable = &typed_argument(sp, 1, T_LVALUE).as<svalue>();
    // A protected lvalue stands between the two, so one more step leads to the variable.
    if (variable->type == T_PROTECTED_LVALUE)
        variable = &variable->as<svalue>();
    return replace_with_truth(sp, variable->type == T_LVALUE);
}

svalue* efun_typeof(svalue* sp)
{
    return replace_with_int(sp, sp->type);
}

svalue* efun_get_type_info(svalue* sp)
{
    const svalue& value = argument(sp, 1);
    // Plain numbers, worked out while the argument is still on the stack. They hold no references,
    // so either may be returned as it is.
    const svalue facts[] = {int_value(value.type), int_value(type_detail(value))};
    const svalue& which = argument(sp, 2);
    // A second argument that is not a number asks for both facts at once.
    if (which.type != T_INT)
        return replace_with_array(sp, copy_to_array(facts));
    return replace_with(sp, which.payload == 0 || which.payload == 1 ? facts[which.payload] : int_value(-1));
}

svalue* efun_sizeof(svalue* sp)
{
    if (sp->type == T_ARRAY)
        return replace_with_int(sp, sp->as_array().size);
    // The number 0 is its own size and stays in place; anything else left must be a mapping.
    return sp->is_zero() ? sp : replace_with_int(sp, mapping_size(mapping_argument(sp, 1)));
}

svalue* efun_to_int(svalue* sp)
{
    if (sp->type == T_INT)
        return sp;
    if (sp->type == T_FLOAT)
        return replace_with_int(sp, truncated(sp->as_double()));
    // scan_integer shortens this local view, not the argument. "12abc" gives 12, and a text
    // without leading digits gives 0.
    auto text = string_argument(sp, 1);
    return replace_with_int(sp, scan_integer(text).value_or(0));
}

svalue* efun_to_float(svalue* sp)
{
    if (sp->type == T_FLOAT)
        return sp;
    // Whatever is neither a float nor a number has to pass as a string argument.
    return replace_with(sp, float_value(sp->type == T_INT ? sp->payload : leading_decimal(c_string_argument(sp, 1))));
}

svalue* efun_to_string(svalue* sp)
{
    switch (sp->type) {
    case T_STRING:
        return sp;
    case T_INT:
    case T_FLOAT:
        return replace_with_string(sp, scalar_text{*sp}.view());
    // The name alone; the number of quotes is lost.
    case T_SYMBOL:
        return replace_with_shared_string(sp, sp->as_shared());
    case T_OBJECT:
        return replace_with(sp, new_string_value("/", sp->as_object().c_name()));
    case T_ARRAY:
        // The text is complete before replace_with is entered, so the array is still held while
        // its items are read.
        return replace_with(sp, text_of_codes(sp->as_array()));
    default:
        raise_bad_argument(1);
    }
}

svalue* efun_to_array(svalue* sp)
{
    switch (sp->type) {
    // Both kinds have the same payload and one reference, so rewriting the tag is enough, and all
    // quotes go at once.
    case T_ARRAY:
    case T_QUOTED_ARRAY:
        *sp = array_value(sp->as_array());
        return sp;
    case T_STRING:
    case T_SYMBOL:
        // text() would not do here: it reads the subtype as a string kind, but in a symbol that is
        // the number of quotes.
        return replace_with_array(sp, codes_of_text(sp->c_str()));
    default:
        raise_bad_argument(1);
    }
}

svalue* efun_quote(svalue* sp)
{
    // The slot keeps its one reference through each change of tag. A string is made shared first,
    // since a symbol's payload must be a shared string. What is quoted already gains one more
    // quote, up to the largest 16-bit subtype; beyond that it is a bad argument.
    if (sp->type == T_ARRAY)
        *sp = {T_QUOTED_ARRAY, 1, sp->payload};
    else if (sp->type == T_STRING)
        *sp = {T_SYMBOL, 1, make_string_shared(*sp).offset()};
    else if ((sp->type == T_QUOTED_ARRAY || sp->type == T_SYMBOL) && sp->subtype < INT16_MAX)
        ++sp->subtype;
    else
        raise_bad_argument(1);
    return sp;
}

} // namespace corvane
