// How an efun takes its arguments and leaves its result.
//
// The arguments stay on the value stack until the efun ends, so an error releases
// them, and the strings, arrays and mappings that it got from them stay valid
// whatever it calls. (An object argument turns into 0 there when it is destructed:
// take it first.) An efun may push more, to pass it on or to have it released by
// an error; replace_with and drop_arguments release that too.
//
// `sp` is always the pointer that the efun was given. Arguments count from 1.
#pragma once

#include "interpreter/efuns.h"
#include "interpreter/eval_cost.h"
#include "interpreter/machine.h"
#include "values/array.h"
#include "values/mapping.h"
#include "values/runtime_error.h"

namespace corvane {

/// "Bad argument N to NAME()", for the instruction that is being carried out.
[[noreturn, gnu::cold]] void raise_bad_argument(int number);

inline int argument_count()
{
    return machine.control_sp->efun_argument_count;
}

/// An argument of any type; it may be a reference.
inline svalue& argument(svalue* sp, int number)
{
    return sp[number - argument_count()];
}

/// The arguments from number `first` on; none when there are fewer.
inline std::span<svalue> arguments_from(svalue* sp, int first)
{
    return {first <= argument_count() ? &argument(sp, first) : sp + 1, sp + 1};
}

inline svalue& typed_argument(svalue* sp, int number, value_type type)
{
    svalue& value = argument(sp, number);
    if (value.type != type)
        raise_bad_argument(number);
    return value;
}

inline std::int32_t int_argument(svalue* sp, int number)
{
    return typed_argument(sp, number, T_INT).payload;
}

inline std::int32_t optional_int_argument(svalue* sp, int number, std::int32_t otherwise)
{
    return number <= argument_count() ? int_argument(sp, number) : otherwise;
}

/// The view's data() ends in a NUL.
inline std::string_view string_argument(svalue* sp, int number)
{
    return typed_argument(sp, number, T_STRING).text();
}

inline const char* c_string_argument(svalue* sp, int number)
{
    return typed_argument(sp, number, T_STRING).c_str();
}

inline array& array_argument(svalue* sp, int number)
{
    return typed_argument(sp, number, T_ARRAY).as_array();
}

inline mapping& mapping_argument(svalue* sp, int number)
{
    return typed_argument(sp, number, T_MAPPING).as_mapping();
}

/// Never a destructed one: that is as good as 0.
inline object& object_argument(svalue* sp, int number)
{
    object& ob = typed_argument(sp, number, T_OBJECT).as_object();
    if (ob.destructed())
        raise_bad_argument(number);
    return ob;
}

/// An object, or the name of one, which is loaded if need be. Null when that load leaves no object.
object* object_or_name_argument(svalue* sp, int number);

/// Ends an efun that has no result.
inline svalue* drop_arguments(svalue* sp)
{
    pop_values_above(sp - argument_count());
    return value_stack_top.sp;
}

/// Ends an efun with `result`, whose reference it takes over.
inline svalue* replace_with(svalue* sp, svalue result)
{
    drop_arguments(sp);
    return &push_value(result);
}

inline svalue* replace_with_int(svalue* sp, std::int32_t number)
{
    return replace_with(sp, int_value(number));
}

inline svalue* replace_with_truth(svalue* sp, bool truth)
{
    return replace_with_int(sp, truth ? 1 : 0);
}

/// Copies `text`, which may be part of an argument.
inline svalue* replace_with_string(svalue* sp, std::string_view text)
{
    return replace_with(sp, new_string_value(text));
}

/// Adds a reference; none gives the number 0.
inline svalue* replace_with_shared_string(svalue* sp, shared_string string)
{
    return replace_with(sp, string ? shared_string_value(reference_shared_string(string)) : int_value(0));
}

/// Takes over the caller's reference.
inline svalue* replace_with_array(svalue* sp, array& items)
{
    return replace_with(sp, array_value(items));
}

/// Adds a reference; a null or destructed object gives the number 0.
inline svalue* replace_with_object(svalue* sp, object* ob)
{
    return replace_with(sp, new_object_value(ob));
}

/// Ends an efun whose result is the value that it, or a function it called, pushed last.
inline svalue* replace_with_top(svalue* sp)
{
    return replace_with(sp, take_top_value());
}

} // namespace corvane
