// Commands parsed into a verb and the rest, and dispatched through a mapping of closures.

mapping actions;

int look(string rest) { return rest ? strlen(rest) : 1; }

int get(string rest) {
    string thing, place;
    // "sword from chest" gives 5 * 3 + 5 = 20.
    if (sscanf(rest, "%s from %s", thing, place) == 2)
        return strlen(thing) * 3 + strlen(place);
    return strlen(rest);
}

int talk(string rest) { return sizeof(explode(rest, " ")); }

// member_array answers -1 for a word that is not in the list, so such a word counts 1, "north" 2
// and "up" 6.
int go(string rest) { return member_array(rest, ({ "north", "south", "east", "west", "up", "down" })) + 2; }

int give(string rest) {
    int amount;
    string whom;
    // "57 coins to the keeper" gives 57 % 13 + 10 = 15.
    if (sscanf(rest, "%d coins to %s", amount, whom) == 2)
        return amount % 13 + strlen(whom);
    return 0;
}

int run(int rounds) {
    string *lines, verb, rest;
    closure action;
    int i, round, sum;
    actions = ([ "look": #'look, "get": #'get, "say": #'talk, "go": #'go, "give": #'give, "l": #'look ]);
    for (round = 0; round < rounds * 700; round++) {
        lines = ({ "look", "get sword from chest", "say hello there, my old friend", "go north", "l at the map",
                   "give " + round % 100 + " coins to the keeper", "go up", "dance with the keeper" });
        for (i = 0; i < sizeof(lines); i++) {
            // A line without a space, such as "look", fills fewer than two fields.
            if (sscanf(lines[i], "%s %s", verb, rest) != 2) {
                verb = lines[i];
                // Without this, a bare "look" would be handed the rest of the line parsed before
                // it.
                rest = 0;
            }
            // A verb that is not in the mapping, like "dance", yields 0 and costs one point.
            action = actions[verb];
            if (action)
                sum += funcall(action, rest);
            else
                sum--;
        }
    }
    return sum;
}
