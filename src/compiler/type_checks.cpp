/*
 * Decides which declared types go together and what type an operator yields. binary_result_type
 * and conditional_result_type compute a result even when operands clash, so the expression around
 * them still has a type to work with. Their complaints depend on type_checks.exact_types, whereas
 * type_error and argument_type_error report unconditionally. Assignment-like matching goes through
 * type_codes_compatible, while efun arguments have a matching rule of their own in fits_efun_type.
 */
#include "compiler/type_checks.h"

#include "compiler/compile_errors.h"

#include <algorithm>

namespace corvane {
namespace {

// Mixed is a wildcard on either side, but a mixed array stands for arrays alone. An int* fits
// mixed*, and an int does not; a plain mixed fits int* because its value may prove to be one.
bool fits_efun_type(type_code type, type_code accepted)
{
    // Comes first because the mixed rules below look only at the basic type and the array bit, and
    // would let a reference pass for a value.
    if (is_reference_type(type) != is_reference_type(accepted))
        return false;
    const bool is_array = (type & TYPE_ARRAY) != 0;
    const bool wants_array = (accepted & TYPE_ARRAY) != 0;
    if (basic_type_of(accepted) == TYPE_MIXED && (is_array || !wants_array))
        return true;
    if (basic_type_of(type) == TYPE_MIXED && (!is_array || wants_array))
        return true;
    return type == accepted;
}

// A reference to an array does not count, since is_array_type wants the reference bit clear.
bool may_be_array(type_code type)
{
    return type == TYPE_MIXED || is_array_type(type);
}

/// `format` takes the number of the operand and the operator's name.
void check_operands(const char* format, instruction operation, bool left_fits, bool right_fits)
{
    // Each operand is tested separately, so one operator can draw two complaints. The format has
    // to consume an int and then a string.
    if (type_checks.exact_types && !left_fits)
        compile_error_formatted(format, 1, instruction_name(operation));
    if (type_checks.exact_types && !right_fits)
        compile_error_formatted(format, 2, instruction_name(operation));
}

/// As in "static int * ". `type` may carry FUNC_ modifiers.
std::string type_name(std::uint32_t type)
{
    static constexpr std::pair<function_word, const char*> modifier_words[] = {{FUNC_STATIC, "static "},
                                                                               {FUNC_NOMASK, "nomask "},
                                                                               {FUNC_PRIVATE, "private "},
                                                                               {FUNC_PUBLIC, "public "},
                                                                               {FUNC_VARARGS, "varargs "}};
    std::string name;
    for (const auto& [modifier, word] : modifier_words) {
        if ((type & modifier) != 0)
            name += word;
    }
    // The lookup has no bounds check, so the low six bits must hold a code below 12. Every part of
    // the name ends in a space, which type_pair_name and the messages count on.
    name += basic_type_names[type & TYPE_BASIC_MASK];
    name += ' ';
    if ((type & TYPE_ARRAY) != 0)
        name += "* ";
    if ((type & TYPE_REFERENCE) != 0)
        name += "& ";
    return name;
}

void two_types_error(const char* message, type_code first, const char* link, type_code second)
{
    compile_error_formatted(R"(%s: "%s" %s: "%s")", message, type_name(first).c_str(), link, type_name(second).c_str());
}

void check_comparison(type_code left, type_code right, const char* message)
{
    // Unknown is let through here because type_codes_compatible refuses it even against itself,
    // which would report a comparison as decided when nothing is known about it.
    if (type_checks.exact_types && left != TYPE_UNKNOWN && right != TYPE_UNKNOWN && !type_codes_compatible(left, right))
        two_types_error(message, left, "compared to", right);
}

type_code intersection_type(type_code left, type_code right)
{
    // Has to precede the int test, which two mixed operands would pass too, giving int for what
    // may be arrays.
    if (left == TYPE_MIXED && right == TYPE_MIXED)
        return TYPE_MIXED;
    if (may_be(left, TYPE_INT) && may_be(right, TYPE_INT))
        return TYPE_INT;
    // The element type is dropped: int* & int* gives mixed*, as does int* & mixed. An int* with a
    // string* is not compatible and falls through to the complaint.
    if (may_be_array(left) && may_be_array(right) && type_codes_compatible(left, right))
        return TYPE_MIXED_ARRAY;
    if (type_checks.exact_types)
        compile_error_formatted("Incompatible types for arguments to & %s", type_pair_name(left, right).c_str());
    return TYPE_MIXED;
}

type_code difference_type(type_code left, type_code right)
{
    if (may_be_number(left) && may_be_number(right)) {
        if (left == TYPE_FLOAT || right == TYPE_FLOAT)
            return TYPE_FLOAT;
        // int - int stays int, and mixed - int is mixed since the left side may be a float. Two
        // mixed operands also end here, before the mapping and array rules can claim them.
        return left == right ? left : TYPE_MIXED;
    }
    if (may_be(left, TYPE_MAPPING) && may_be(right, TYPE_MAPPING))
        return TYPE_MAPPING;
    // The left operand decides the type: int* - mixed is int*, while mixed - int* can only be
    // called mixed*.
    if (may_be_array(left) && may_be_array(right) && type_codes_compatible(left, right))
        return left == TYPE_MIXED ? TYPE_MIXED_ARRAY : left;

    const auto can_subtract = [](type_code type) {
        return may_be_number(type) || type == TYPE_MAPPING || is_array_type(type);
    };
    // The wording tells a bad pair from a bad operand: int* - string* "don't match", but string -
    // int has an operand that cannot be subtracted at all.
    check_type(false,
               can_subtract(left) && can_subtract(right) ? "Arguments to '-' don't match" : "Bad arguments to '-'");
    return TYPE_MIXED;
}

} // namespace

bool type_codes_compatible(type_code first, type_code second)
{
    if (first == TYPE_UNKNOWN || second == TYPE_UNKNOWN)
        return false;
    if (first == second || first == TYPE_MIXED || second == TYPE_MIXED)
        return true;
    // Different array types meet only through mixed*: int* goes with mixed*, but not with string*.
    return is_array_type(first) && is_array_type(second) && (first == TYPE_MIXED_ARRAY || second == TYPE_MIXED_ARRAY);
}

bool fits_efun_argument(type_code type, std::span<const type_code> accepted)
{
    // An empty list accepts nothing.
    return std::any_of(accepted.begin(), accepted.end(), [type](type_code one) { return fits_efun_type(type, one); });
}

std::string type_pair_name(type_code first, type_code second)
{
    return "( " + type_name(first) + "vs " + type_name(second) + ")";
}

void check_type(bool fits, const char* message)
{
    if (type_checks.exact_types && !fits)
        print_compile_error(message);
}

void type_error(const char* message, std::uint32_t type)
{
    compile_error_formatted(R"(%s: "%s")", message, type_name(type).c_str());
}

void argument_type_error(instruction operation, type_code type)
{
    type_error((std::string{"Bad argument to "} + instruction_name(operation)).c_str(), type);
}

type_code binary_result_type(type_code left, instruction operation, type_code right)
{
    constexpr const char* bad_bit_operand = "Bad argument %d to %s";
    constexpr const char* bad_operand = "Bad argument number %d to '%s'";

    switch (operation) {
    case OP_ADD:
        // Addition is not checked here, whatever the operands are.
        return TYPE_MIXED;
    case OP_SUBTRACT:
        return difference_type(left, right);
    case OP_AND:
        return intersection_type(left, right);
    case OP_MULTIPLY:
    case OP_DIVIDE:
        check_operands(bad_operand, operation, may_be_number(left), may_be_number(right));
        return left == TYPE_FLOAT || right == TYPE_FLOAT ? TYPE_FLOAT : TYPE_INT;
    case OP_OR:
    case OP_XOR:
        check_operands(bad_bit_operand, operation, may_be(left, TYPE_INT), may_be(right, TYPE_INT));
        return TYPE_INT;
    case OP_LSH:
    case OP_RSH:
    case OP_MODULO:
        check_operands(bad_operand, operation, may_be(left, TYPE_INT), may_be(right, TYPE_INT));
        return TYPE_INT;
    case OP_EQ:
        check_comparison(left, right, "== always false because of different types");
        return TYPE_INT;
    case OP_NE:
        check_comparison(left, right, "!= always true because of different types");
        return TYPE_INT;
    default:
        return TYPE_INT;
    }
}

type_code conditional_result_type(type_code when_true, type_code when_false)
{
    if (type_checks.exact_types && !type_codes_compatible(when_true, when_false))
        two_types_error("Different types in ?: expr", when_true, "and", when_false);
    // Keeps the more specific branch: mixed with int gives int, and mixed* with int* gives int*.
    // When the first is mixed* and the second plain mixed, mixed* stays, as it says more. For
    // clashing types such as int and string the first one wins.
    const bool says_less = when_true == TYPE_MIXED || (when_true == TYPE_MIXED_ARRAY && when_false != TYPE_MIXED);
    return says_less ? when_false : when_true;
}

} // namespace corvane
