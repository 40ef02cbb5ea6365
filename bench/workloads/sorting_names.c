// Names sorted with an operator closure, and players sorted by level and then by name with a function closure.

int by_level(mixed *left, mixed *right) {
    if (left[1] != right[1])
        return left[1] < right[1];
    return left[0] > right[0];
}

int run(int rounds) {
    string *syllables, *names, *sorted;
    mixed *players;
    int i, round, seed, sum;
    syllables = ({ "ka", "ri", "do", "an", "mel", "tho", "gar", "wen", "sil", "bor", "ith", "ul" });
    for (round = 0; round < rounds; round++) {
        names = allocate(300);
        players = allocate(300);
        for (i = 0; i < 300; i++) {
            seed = (seed * 75 + 74) % 65537;
            names[i] = capitalize(syllables[seed % 12] + syllables[seed / 12 % 12] + syllables[seed / 144 % 12]) + i;
            players[i] = ({ names[i], seed % 50 });
        }
        sorted = sort_array(names, #'>);
        sum = (sum + strlen(sorted[0]) * 7 + strlen(sorted[150]) + sorted[299][1]) % 1000003;
        players = sort_array(players, #'by_level);
        sum = (sum + players[0][1] * 3 + strlen(players[0][0]) + players[299][0][0]) % 1000003;
    }
    return sum;
}
