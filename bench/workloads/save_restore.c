// A player saved to a file and restored into another object, over and over.

string name;
int level, experience;
mapping stats, skills;
string *inventory;

// Sets every variable anew, so nothing of the round before remains in the player.
void make(int n) {
    int i;
    name = "adventurer" + n;
    level = n % 30;
    experience = n * 1234;
    stats = ([ "strength": 10 + n % 7, "dexterity": 12, "wisdom": 8 + n % 3, "constitution": 11 ]);
    skills = ([]);
    for (i = 0; i < 20; i++)
        skills["skill" + i] = i * n % 100;
    // The quotes inside the third item must survive the file, and query_score() measures that
    // item's length.
    inventory = ({ "a rusty sword", "an old map", "a leather bag with \"three\" coins", "a torch" });
}

void save(string file) { save_object(file); }
void restore(string file) { restore_object(file); }

// For make(31) this is 12 + 1 + 254 + 13 + 17 + 32 = 329.
int query_score() {
    return strlen(name) + level + experience % 1000 + stats["strength"] + skills["skill7"] + strlen(inventory[2]);
}

int run(int rounds) {
    object player, copy;
    int round, sum;
    player = clone_object(__FILE__);
    copy = clone_object(__FILE__);
    for (round = 0; round < rounds * 20; round++) {
        player->make(round);
        player->save("/scratch/player");
        copy->restore("/scratch/player");
        // The score is asked of the copy, which never runs make(): all that it knows has come
        // through the file.
        sum = (sum + copy->query_score()) % 1000003;
    }
    destruct(player);
    destruct(copy);
    return sum;
}
