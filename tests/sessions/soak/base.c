// What a thing is left with when it has replaced its program.

void move(object place) { move_object(this_object(), place); }
int id(string name) { return name == "thing"; }
void init() { add_action("poke", "poke"); }

int poke(string name) {
    notify_fail("Poke what?\n");
    return name && present(name, environment());
}
