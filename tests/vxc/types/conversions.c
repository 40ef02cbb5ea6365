#include <test.h>

mixed anything(mixed value) { return value; }
int is_reference(mixed parameter) { return referencep(&parameter); }

void test_each_predicate_knows_one_type() {
    mixed *values, *tests;
    int i;
    values = ({ 1, "s", ({}), this_object(), ([]), 1.0, #'anything, 'name, quote(({})) });
    tests = ({ #'intp, #'stringp, #'pointerp, #'objectp, #'mappingp, #'floatp, #'closurep, #'symbolp });
    expect(map_array(values, #'typeof), ({ 2, 3, 4, 5, 6, 7, 8, 9, 10 }));
    for (i = 0; i < sizeof(tests); i++)
        expect(filter_array(values, tests[i]), ({ values[i] }));
}

void test_type_details() {
    int variable;
    expect(get_type_info(1), ({ 2, -1 }));
    expect(({ get_type_info(([ 1 : 2; 3 ]), 1), get_type_info("", 0), get_type_info(1, 2) }), ({ 2, 3, -1 }));
    expect(get_type_info(quote(quote("name"))), ({ 9, 2 }));
    expect(({ is_reference(variable), is_reference(&variable) }), ({ 0, 1 }));
    expect(({ sizeof(0), sizeof(({ 1 })), m_sizeof(([ 1 : 0, 2 : 0 ])) }), ({ 0, 1, 2 }));
    expect_error(catch(sizeof(anything("text"))), "Bad argument 1 to sizeof()");
    expect_error(catch(quote(anything(1))), "Bad argument 1 to quote()");
}

void test_to_numbers() {
    expect(map_array(({ 3.9, -3.9, " -12abc", "abc", 7 }), #'to_int), ({ 3, -3, -12, 0, 7 }));
    expect(to_int(to_float("1e300")), 2147483647);
    expect(map_array(({ 2, " 1.5e1x", "-.5", "inf", "nan", "0x10" }), #'to_float), ({ 2.0, 15.0, -0.5, 0.0, 0.0, 0.0 }));
    expect_error(catch(to_int(anything(({})))), "Bad argument 1 to to_int()");
}

void test_to_string_and_to_array() {
    expect(map_array(({ -12, 1.5, to_float("1e20"), 'name, ({ 104, 105, 0, 106 }), ({ 104, 256, 105 }), ({}) }),
                     #'to_string),
           ({ "-12", "1.5", "1e+20", "name", "hi", "h", "" }));
    expect(to_string(load("/obj/counter")), "/obj/counter");
    expect(to_array("ab"), ({ 97, 98, 0 }));
    expect(to_array(to_string(({ 200 }))), ({ -56, 0 }));
    expect(to_array(quote(quote(({ 1 })))), ({ 1 }));
    expect_error(catch(to_string(([]))), "Bad argument 1 to to_string()");
}
