// Players' stats and skills in nested mappings of string keys, found by a name made at run time.

int run(int rounds) {
    mapping players, player;
    string name, *stats;
    int i, round, sum;
    stats = ({ "strength", "dexterity", "wisdom", "constitution" });
    players = ([]);
    for (i = 0; i < 200; i++)
        players["player" + i] = ([ "stats": ([ "strength": 10, "dexterity": 12, "wisdom": 8, "constitution": 11 ]),
                                   "skills": ([]), "level": 1 ]);
    for (round = 0; round < rounds * 25; round++) {
        for (i = 0; i < 200; i++) {
            name = "player" + i;
            // The choice moves on by one each round, so a given stat of a player grows once in
            // four rounds.
            players[name]["stats"][stats[(round + i) % 4]] += 1;
            // A missing key reads as 0, so the first addition creates the skill.
            players[name]["skills"]["weapon" + round % 6] += i % 5;
            // This is the same mapping and not a copy, so raising the level below changes the
            // stored player.
            player = players[name];
            // The two start at 22 together, and level 2 comes when they reach 41.
            if (player["stats"]["strength"] + player["stats"]["dexterity"] > 40 * player["level"])
                player["level"]++;
            sum = (sum + player["level"] + player["skills"]["weapon" + i % 6]) % 1000003;
        }
    }
    return sum;
}
