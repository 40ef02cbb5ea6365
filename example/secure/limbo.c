// Where people find themselves when the room around them is destructed.

#include <world.h>

inherit "/std/room";

void create() {
    describe("Limbo", "Grey mist, and nothing in it.");
    add_exit("out", START_ROOM);
}
