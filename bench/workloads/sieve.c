// Array reads and writes.

int count_primes(int limit) {
    int *crossed, i, j, count;
    crossed = allocate(limit);
    for (i = 2; i < limit; i++) {
        // Still 0 here means that no smaller number divides i, so it is prime.
        if (!crossed[i]) {
            count++;
            // Starts at the double, so the prime itself stays uncrossed.
            for (j = i + i; j < limit; j += i)
                crossed[j] = 1;
        }
    }
    return count;
}

int run(int rounds) {
    int i, sum;
    for (i = 0; i < rounds * 20; i++)
        sum += count_primes(3000);
    return sum;
}
