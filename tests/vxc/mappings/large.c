// options: -E20000000
#include <test.h>

mapping numbers;

void test_fill_with_many_numbers() {
    int i;
    numbers = ([]);
    for (i = 0; i < 100000; i++)
        numbers[i] = -i;
    expect(sizeof(numbers), 100000);
    expect_error(catch(m_indices(numbers)), "Illegal array size: 100000.");
}

void test_all_are_found_once_compacted() {
    int i;
    // The loop stops at the first key with a wrong value, and what is left then makes the size
    // below nonzero.
    for (i = 0; i < 100000 && numbers[i] == -i; i++)
        m_delete(numbers, i);
    expect(sizeof(numbers), 0);
}
