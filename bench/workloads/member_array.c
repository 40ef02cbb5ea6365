// Looking for things by name in inventories with member_array.

int run(int rounds) {
    string *ids, *wanted;
    int i, round, sum, found;
    ids = allocate(60);
    for (i = 0; i < 60; i++)
        ids[i] = "item" + i * 7;
    // The items sit at index 0, 29, 59, 20, 1 and 43; "sword" and "shield" are missing and count 1
    // each.
    wanted = ({ "item0", "item203", "item413", "sword", "item140", "item7", "shield", "item301" });
    for (round = 0; round < rounds * 400; round++) {
        for (i = 0; i < sizeof(wanted); i++) {
            found = member_array(wanted[i], ids);
            sum += found >= 0 ? found : 1;
        }
        // Only multiples of 7 are in the list, so six searches in seven run through all of it in
        // vain.
        found = member_array("item" + round % 420, ids);
        sum = (sum + found + 2) % 1000003;
    }
    return sum;
}
