// A room's long description built item by item, then cut into lines and joined again.

int run(int rounds) {
    string *items, text, *lines;
    int i, round, sum;
    items = ({ "a rusty sword", "an old map", "a leather bag", "three gold coins", "a wooden chest", "a torch" });
    for (round = 0; round < rounds * 40; round++) {
        text = "You are in the great hall of the keep.\n";
        for (i = 0; i < 60; i++)
            text += "There is " + items[(i + round) % 6] + " on shelf " + i + " here.\n";
        lines = explode(text, "\n");
        text = implode(lines, " ");
        sum = (sum + strlen(text) + sizeof(lines) + text[round % 100]) % 1000003;
    }
    return sum;
}
