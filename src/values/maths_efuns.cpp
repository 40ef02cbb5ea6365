// The functions of floats, unary minus, and random numbers.
#include "interpreter/efun_arguments.h"
#include "world/random.h"

#include <cmath>

namespace corvane {
namespace {

/// A number is not taken for a float.
double float_argument(svalue* sp)
{
    return typed_argument(sp, 1, T_FLOAT).as_double();
}

// The domain is stated as what is allowed, so a NaN, for which these comparisons are false, is
// refused too.
double float_argument_within(svalue* sp, bool (*is_in_domain)(double))
{
    const double number = float_argument(sp);
    if (!is_in_domain(number))
        raise_bad_argument(1);
    return number;
}

bool is_sine(double number)
{
    return std::abs(number) <= 1;
}

svalue* replace_with_float(svalue* sp, double number)
{
    return replace_with(sp, float_value(number));
}

} // namespace

// The angle is in radians, as it is for efun_cos and efun_tan.
svalue* efun_sin(svalue* sp)
{
    return replace_with_float(sp, std::sin(float_argument(sp)));
}

svalue* efun_cos(svalue* sp)
{
    return replace_with_float(sp, std::cos(float_argument(sp)));
}

svalue* efun_tan(svalue* sp)
{
    return replace_with_float(sp, std::tan(float_argument(sp)));
}

svalue* efun_asin(svalue* sp)
{
    return replace_with_float(sp, std::asin(float_argument_within(sp, is_sine)));
}

svalue* efun_acos(svalue* sp)
{
    return replace_with_float(sp, std::acos(float_argument_within(sp, is_sine)));
}

svalue* efun_atan(svalue* sp)
{
    return replace_with_float(sp, std::atan(float_argument(sp)));
}

svalue* efun_log(svalue* sp)
{
    // Zero is refused, as its logarithm would be minus infinity.
    return replace_with_float(sp, std::log(float_argument_within(sp, [](double number) { return number > 0; })));
}

svalue* efun_sqrt(svalue* sp)
{
    // Zero is allowed here, unlike for the logarithm: its root is 0.
    return replace_with_float(sp, std::sqrt(float_argument_within(sp, [](double number) { return number >= 0; })));
}

svalue* efun_exp(svalue* sp)
{
    return replace_with_float(sp, std::exp(float_argument(sp)));
}

svalue* efun_negate(svalue* sp)
{
    if (sp->type != T_INT && sp->type != T_FLOAT)
        raise_runtime_error("Bad argument to unary minus\n");
    // Negating the payload serves both types: a float keeps its subtype, and just its payload
    // changes sign. Neither type holds a reference, so the slot is changed in place.
    sp->payload = wrapping_negate(sp->payload);
    return sp;
}

svalue* efun_random(svalue* sp)
{
    const std::int32_t limit = int_argument(sp, 1);
    // A limit of 0 or less gives 0 and never reaches random_below.
    return replace_with_int(sp, limit > 0 ? random_below(limit) : 0);
}

} // namespace corvane
