#include <test.h>

mixed anything(mixed value) { return value; }

void test_functions_of_floats() {
    expect(sqrt(4.0), 2.0);
    expect(map_array(({ sin(0.5), cos(0.5), tan(0.5), asin(1.0), acos(-1.0), atan(1.0), log(10.0), exp(0.5), exp(-2.0) }),
                     #'to_string),
           ({ "0.479426", "0.877583", "0.546302", "1.5708", "3.14159", "0.785398", "2.30259", "1.64872", "0.135335" }));
    expect(to_string(exp(100000.0)), "1.79769e+308");
}

void test_domains() {
    expect_error(catch(sqrt(-1.0)), "Bad argument 1 to sqrt()");
    expect_error(catch(sqrt(anything(4))), "Bad argument 1 to sqrt()");
    expect_error(catch(log(0.0)), "Bad argument 1 to log()");
    expect_error(catch(acos(1.5)), "Bad argument 1 to acos()");
}

void test_negate() {
    expect(({ -anything(5), -anything(1.5), -anything(-2147483647 - 1) }), ({ -5, 0.0 - 1.5, -2147483647 - 1 }));
    expect_error(catch(-anything("5")), "Bad argument to unary minus");
}

void test_random_stays_below_its_limit() {
    expect(({ random(0), random(-5), random(1) }), ({ 0, 0, 0 }));
    expect(mkmapping(map_array(map_array(allocate(500), #'+, 3), #'random)), mkmapping(({ 0, 1, 2 })));
}
