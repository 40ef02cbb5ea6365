// Recursion: a tree of bags within bags is built, weighed and searched.

mixed *make(int depth, int seed) {
    // A leaf is an array of one number from 1 to 10; the other functions know it by that size.
    if (depth == 0)
        return ({ seed % 10 + 1 });
    return ({ seed % 3 + 1, make(depth - 1, (seed * 7 + 1) % 1000), make(depth - 1, (seed * 5 + 3) % 1000) });
}

int weigh(mixed *bag) {
    if (sizeof(bag) == 1)
        return bag[0];
    return bag[0] + weigh(bag[1]) + weigh(bag[2]);
}

// Answers the depth of the deepest leaf that weighs wanted, or -1 if there is none; the weights of
// inner bags are not compared.
int deepest(mixed *bag, int wanted, int depth) {
    int left, right;
    if (sizeof(bag) == 1)
        return bag[0] == wanted ? depth : -1;
    left = deepest(bag[1], wanted, depth + 1);
    right = deepest(bag[2], wanted, depth + 1);
    return left > right ? left : right;
}

int run(int rounds) {
    int round, sum;
    mixed *bag;
    for (round = 0; round < rounds * 2; round++) {
        // Depth 12 makes 4096 leaves and 4095 inner bags.
        bag = make(12, round % 1000);
        sum = (sum + weigh(bag) + deepest(bag, round % 10 + 1, 0)) % 1000003;
    }
    return sum;
}
