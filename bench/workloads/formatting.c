// sprintf.

int run(int rounds) {
    // LPC starts integers at 0, so sum needs no assignment.
    int i, sum;
    for (i = 0; i < rounds * 6000; i++)
        sum += strlen(sprintf("%-12s has %5d points (%x) and says %s.", "somebody", i, i, "hello"));
    return sum;
}
