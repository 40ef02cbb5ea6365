// A counting loop with arithmetic.

int run(int rounds) {
    int i, limit, sum;
    limit = rounds * 200000;
    for (i = 0; i < limit; i++)
        sum = (sum + i * 3 + (i & 7)) % 1000003;
    return sum;
}
