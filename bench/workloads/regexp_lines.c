// Regular expressions over the lines of a log.

int run(int rounds) {
    string *lines, *said;
    int i, round, sum;
    lines = allocate(200);
    for (i = 0; i < 200; i++)
        lines[i] = (i % 3 ? "keeper" : "Guard") + " says: I have " + i * 13 % 97 + " coins" + (i % 5 ? "." : " of gold.");
    for (round = 0; round < rounds * 3; round++) {
        // The capital in "Guard" fails the match, which leaves 133 of the 200 lines.
        said = regexp(lines, "^[a-z][a-z]* says:");
        sum += sizeof(said);
        sum += sizeof(regexp(lines, "[0-9][0-9] coins of gold"));
        // Finds 4 as well as 40 to 49.
        sum += sizeof(regexp(lines, "have 4"));
    }
    return sum;
}
