// A thing that keeps the timers busy, and holds on to objects that will be destructed.
inherit "/soak/base";

mapping seen = ([]);

void init() {
    ::init();
    seen = sizeof(seen) < 20 ? seen + ([ this_player(): symbol_function("look", this_player()) ]) : ([]);
}

void ring(mixed *witnesses) { tell_room(environment() || this_object(), "It rings.\n", witnesses - ({ 0 })); }

void heart_beat() {
    set_heart_beat(random(2));
    ring(m_indices(seen));
}

void wake() {
    set_heart_beat(1);
    call_out(({ "ring", #'ring })[random(2)], random(4), ({ this_player() }));
}

void cover(object victim) {
    call_out(#'destruct, 1, this_object());
    shadow(victim, 1);
}

void disguise() { clone_object("/soak/thing")->cover(this_object()); }
void simplify() { replace_program("soak/base"); }
