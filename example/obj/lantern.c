// Something to carry, with a command of its own.

inherit "/std/thing";

int lit;

void create() {
    describe("a lantern", "A lantern with red glass, to spare the eyes. You could \"light\" it.");
    answer_to(({ "lantern" }));
}

void init() { add_action("light", "light"); }

int light() {
    lit = !lit;
    write(lit ? "The lantern glows red.\n" : "You blow the lantern out.\n");
    return 1;
}

// A lantern that was lit when its owner left is lit when they come back.
mixed query_kept() { return lit; }
void restore_kept(mixed kept) { lit = kept; }
