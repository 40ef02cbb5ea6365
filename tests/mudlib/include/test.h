/* Hands each check the line of its use, which a failure then reports. */
#define expect(actual, wanted) check_equal(actual, wanted, __LINE__)
#define expect_true(value) check_equal(!!(value), 1, __LINE__)
#define expect_text(text, part) check_text(text, part, __LINE__)
#define expect_error(caught, part) check_error(caught, part, __LINE__)
