// The checks that code with declared types gets, and the words in which they name a type.
//
// Every expression has a type, checked or not, since casts depend on it. Only
// the complaints are confined to where type_checks.exact_types is set.
#pragma once

#include "compiler/program.h"

#include <string>

namespace corvane {

/// How the code being compiled is checked. reset_compiler_state() gives it its first value again.
struct type_checking {
    /// Whether the function or the variable being compiled was declared with a type.
    bool exact_types = false;
};
inline type_checking type_checks;

constexpr bool is_array_type(type_code type)
{
    return (type & (TYPE_ARRAY | TYPE_REFERENCE)) == TYPE_ARRAY;
}

constexpr bool is_reference_type(type_code type)
{
    return (type & TYPE_REFERENCE) != 0;
}

constexpr type_code basic_type_of(type_code type)
{
    return type & TYPE_BASIC_MASK;
}

inline constexpr type_code TYPE_MIXED_ARRAY = TYPE_MIXED | TYPE_ARRAY;

/// Whether a value of `type` may turn out to be a `wanted`.
constexpr bool may_be(type_code type, type_code wanted)
{
    return type == wanted || type == TYPE_MIXED;
}

constexpr bool may_be_number(type_code type)
{
    return may_be(type, TYPE_INT) || type == TYPE_FLOAT;
}

/// Whether one may be assigned to the other. The unknown type fits nothing: such a value has to be cast.
bool type_codes_compatible(type_code first, type_code second);

/// Whether an argument of `type` fits one of the types that an efun lists for it.
bool fits_efun_argument(type_code type, std::span<const type_code> accepted);

/// As in "( int vs string )".
std::string type_pair_name(type_code first, type_code second);

/// Reports `message` when types are checked and `fits` is false.
void check_type(bool fits, const char* message);

/// Reports `message` followed by the type's name.
void type_error(const char* message, std::uint32_t type);

void argument_type_error(instruction operation, type_code type);

// The type of an operator's result. They report operands that do not fit.

type_code binary_result_type(type_code left, instruction operation, type_code right);
type_code conditional_result_type(type_code when_true, type_code when_false);

} // namespace corvane
