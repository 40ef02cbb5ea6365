// A mapping with string keys.

int run(int rounds) {
    string *words;
    mapping counts;
    int i, round, seed, sum;
    words = allocate(3000);
    for (i = 0; i < 3000; i++) {
        // From 0 the seeds run 74, 5624 and on, giving "word74" and "word124".
        seed = (seed * 75 + 74) % 65537;
        words[i] = "word" + seed % 500;
    }
    for (round = 0; round < rounds * 30; round++) {
        // A fresh mapping each round keeps the counts from piling up.
        counts = ([]);
        for (i = 0; i < 3000; i++)
            counts[words[i]] += 1;
        sum += counts["word7"] + counts["word400"];
    }
    return sum;
}
