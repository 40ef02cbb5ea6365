// A creature. While its heart beat is on, the driver calls heart_beat() every two seconds.

inherit "/std/thing";

string *habits = ({ "The owl hoots.\n", "The owl turns its head all the way round.\n", "The owl blinks at you.\n" });

void create() {
    describe("an owl", "A barn owl, sitting on the sundial.");
    answer_to(({ "owl" }));
    set_heart_beat(1);
}

int get() { return 0; }

void heart_beat() {
    if (environment() && random(6) == 0)
        tell_room(environment(), habits[random(sizeof(habits))]);
}
