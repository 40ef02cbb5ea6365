// Three hundred monsters' heart beats: each heals, and every fourth beat strikes the next monster.

int hp, max_hp, regen, strength, armour, beats, kills;
object foe;

// Also used to replace a dead monster in place; beats and kills are left as they were.
void set_up(int n, object next) {
    max_hp = hp = 50 + n % 40;
    regen = 1 + max_hp / 20;
    strength = 5 + n % 11;
    armour = n % 4;
    foe = next;
}

int hit(int damage) {
    // Armour is at most 3 and a blow at least 10, so each blow in this workload hurts.
    damage -= armour;
    if (damage > 0)
        hp -= damage;
    return hp;
}

void heart_beat() {
    beats++;
    if (hp < max_hp)
        hp += regen;
    if (hp > max_hp)
        hp = max_hp;
    // hit() answers the hit points left, so 0 or less is a kill.
    if (beats % 4 == 0 && foe && foe->hit(strength * 2) <= 0) {
        kills++;
        // The newcomer keeps the victim's own foe, which leaves the ring of monsters unbroken.
        foe->set_up(kills + strength, foe->query_foe());
    }
}

object query_foe() { return foe; }
int query_score() { return kills * 1000 + hp; }

int run(int rounds) {
    object *monsters;
    int i, round, sum;
    monsters = allocate(300);
    for (i = 0; i < 300; i++)
        monsters[i] = clone_object(__FILE__);
    // A second loop, because each monster needs the next one to exist already; number 299 gets
    // number 0.
    for (i = 0; i < 300; i++)
        monsters[i]->set_up(i, monsters[(i + 1) % 300]);
    for (round = 0; round < rounds * 40; round++)
        for (i = 0; i < 300; i++)
            monsters[i]->heart_beat();
    for (i = 0; i < 300; i++) {
        sum = (sum + monsters[i]->query_score() * (i + 1)) % 1000003;
        destruct(monsters[i]);
    }
    return sum;
}
