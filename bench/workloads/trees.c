// Building and freeing trees of small arrays.

mixed *build(int depth) {
    if (!depth)
        return ({ 0, 0 });
    return ({ build(depth - 1), build(depth - 1) });
}

int count(mixed *tree) {
    if (!tree[0])
        return 1;
    return 1 + count(tree[0]) + count(tree[1]);
}

int run(int rounds) {
    int sum;
    while (rounds--)
        sum += count(build(13));
    return sum;
}
