// Recursive calls.

int fibonacci(int n) {
    // Both 0 and 1 answer themselves, which ends the recursion; fibonacci(23) is 28657.
    if (n < 2)
        return n;
    return fibonacci(n - 1) + fibonacci(n - 2);
}

int run(int rounds) {
    int sum;
    while (rounds--)
        sum += fibonacci(23);
    return sum;
}
