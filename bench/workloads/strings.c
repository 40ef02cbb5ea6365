// String work: +, ranges, characters, explode, implode and sscanf.

int run(int rounds) {
    string line, name, *words;
    int i, j, amount, sum;
    for (i = 0; i < rounds * 1500; i++) {
        line = "give " + i + " coins to the old keeper number " + i % 10;
        words = explode(line, " ");
        line = implode(words, "_");
        // Both ends of the range count, so this adds 10 to the nine words.
        sum += sizeof(words) + strlen(line[5..14]);
        // For i = 7 the line begins "give_7_coins_to", which yields 7 and "coins" and adds 0 + 5.
        if (sscanf(line, "give_%d_%s_to", amount, name) == 2)
            sum += amount % 7 + strlen(name);
        for (j = 0; j < 10; j++)
            sum += line[j] & 1;
    }
    return sum;
}
