inherit "/std/room";

void create() {
    describe("The dome", "A brass telescope points through a slit in the roof. Somebody has left it aimed at the moon.");
    add_exit("down", "/room/hall");
}
