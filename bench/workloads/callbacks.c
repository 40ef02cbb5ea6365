// sort_array, map_array and filter_array with closures.

int is_greater(int left, int right) { return left > right; }
int tripled(int n) { return n * 3; }
int is_odd(int n) { return n & 1; }

int run(int rounds) {
    int *numbers, *result, i, round, seed, sum;
    numbers = allocate(1000);
    for (round = 0; round < rounds * 5; round++) {
        for (i = 0; i < 1000; i++)
            numbers[i] = seed = (seed * 75 + 74) % 65537;
        result = filter_array(map_array(numbers, #'tripled), #'is_odd);
        result = sort_array(result, #'is_greater);
        sum += result[0] + result[sizeof(result) / 2];
    }
    return sum;
}
